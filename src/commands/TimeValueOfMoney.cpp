// Time value of money: storing and recalling the document's variables, solving for any
// one of n, i%yr, pv, pmt and fv from the others, and amortization.
#include <cmath>
#include <iterator>
#include <optional>

#include "commands/Families.h"
#include "commands/ScalarMath.h"
#include "commands/TVM.h"
#include "document/DocData.h"
#include "engine/Error.h"
#include "objects/Real.h"
#include "objects/Strings.h"

namespace tarsel {
namespace {

CTVM& Money() {
    return CurrentDoc().TVM();
}

template <void (CTVM::*Set)(double)>
CItem StoreValue(const CReal& value) {
    (Money().*Set)(value.Value());
    return {};
}

template <double (CTVM::*Get)() const>
CItem RecallValue() {
    return CItem::Real((Money().*Get)());
}

// Each solver is computed with every step checked, so a floating-point fault fails the
// command before the variable it solves for is changed.
template <CheckedDouble (*Solve)(const CTVM&), void (CTVM::*Set)(double)>
CItem SolveFor() {
    const double value = Solve(Money()).Value();
    (Money().*Set)(value);
    return CItem::Real(value);
}

// (1 + i)^n, the growth of one unit of money over the n periods.
CheckedDouble Growth(CheckedDouble i, CheckedDouble n) {
    return Pow(1.0 + i, n);
}

CheckedDouble FutureValue(const CTVM& tvm) {
    const CheckedDouble i = tvm.PeriodicRate();
    const CheckedDouble c = Growth(i, tvm.GetN());
    return c * tvm.GetPV() + (c - 1.0) * tvm.GetPMT() / i;
}

CheckedDouble PresentValue(const CTVM& tvm) {
    const CheckedDouble i = tvm.PeriodicRate();
    const CheckedDouble c = Growth(i, tvm.GetN());
    return tvm.GetFV() / c - (c - 1.0) * tvm.GetPMT() / (i * c);
}

CheckedDouble Payment(const CTVM& tvm) {
    const CheckedDouble i = tvm.PeriodicRate();
    const CheckedDouble c = Growth(i, tvm.GetN());
    return i * (tvm.GetFV() - c * tvm.GetPV()) / (c - 1.0);
}

CheckedDouble NumberOfPayments(const CTVM& tvm) {
    const CheckedDouble i = tvm.PeriodicRate();
    const CheckedDouble pmt = tvm.GetPMT();
    return Ln((i * tvm.GetFV() + pmt) / (i * tvm.GetPV() + pmt)) / Ln(1.0 + i);
}

constexpr int kRateIterations = 200;

// How far the plan's future value at periodic rate r misses fv, against the size of the
// amounts involved. ((1 + r)^n − 1) / r goes to n as r goes to 0.
struct Miss {
    double shortfall = NAN;
    double scale = 0.0;
};

// The annuity factor ((1 + r)^n − 1) / r is computed in a form that stays exact near
// r = 0, where the rounding of 1 + r alone would give r = 0 ± 1e-16 the look of a solution.
Miss MissAt(const CTVM& tvm, double r) {
    const double n = tvm.GetN(), pv = tvm.GetPV(), pmt = tvm.GetPMT(), fv = tvm.GetFV();
    if (!(r > -1.0) || !std::isfinite(r)) return {};
    const double growth = std::pow(1.0 + r, n);
    const double annuity = r == 0.0 ? n : std::expm1(n * std::log1p(r)) / r;
    return {growth * pv + annuity * pmt - fv,
            std::fabs(growth * pv) + std::fabs(annuity * pmt) + std::fabs(fv)};
}

bool Solves(const CTVM& tvm, double r) {
    const Miss miss = WithoutFloatingPointFlags([&] { return MissAt(tvm, r); });
    return std::fabs(miss.shortfall) <= 1e-9 * miss.scale;
}

// Narrows [low, high], whose ends miss in different directions, to neighbouring doubles.
template <class Shortfall>
double Bisect(double low, double high, Shortfall shortfall) {
    const bool lowSign = std::signbit(shortfall(low));
    for (int step = 0; step < 2100; ++step) {
        const double middle = low + (high - low) / 2;
        if (middle == low || middle == high) break;
        (std::signbit(shortfall(middle)) == lowSign ? low : high) = middle;
    }
    return low;
}

// Whether the plan misses in different directions at `low` and `high`.
template <class Shortfall>
bool Brackets(double low, double high, Shortfall shortfall) {
    return std::signbit(shortfall(low)) != std::signbit(shortfall(high));
}

// Periodic rates from a near total loss to a thousandfold gain per period, closer
// together near 0 where real plans lie; a root of the plan lies between two neighbours
// whose shortfalls differ in sign.
constexpr double kRateGrid[] = {-0.999, -0.99, -0.9,  -0.75, -0.5,  -0.25, -0.1,  -0.05,
                                -0.02,  -0.01, -5e-3, -2e-3, -1e-3, -1e-4, 0.0,   1e-4,
                                1e-3,   2e-3,  5e-3,  0.01,  0.02,  0.05,  0.1,   0.25,
                                0.5,    1.0,   2.0,   5.0,   10.0,  100.0, 1000.0};

// The root of the plan nearest to `guess`, found by bisection between grid points.
std::optional<double> RootNear(const CTVM& tvm, double guess) {
    const auto shortfall = [&](double r) { return MissAt(tvm, r).shortfall; };
    std::optional<double> best;
    for (size_t k = 0; k + 1 < std::size(kRateGrid); ++k) {
        if (!Brackets(kRateGrid[k], kRateGrid[k + 1], shortfall)) continue;
        const double root = Bisect(kRateGrid[k], kRateGrid[k + 1], shortfall);
        if (!Solves(tvm, root)) continue;
        if (!best || std::fabs(root - guess) < std::fabs(*best - guess)) best = root;
    }
    return best;
}

// The periodic rate r by fixed-point iteration of fv = (1 + r)^n·pv + ((1 + r)^n − 1)·pmt/r,
// from a first guess that fails when pv or n is 0. Without payments that iteration
// collapses to r = 0 at its first step, so the lump sum is solved in closed form from
// fv = (1 + r)^n·pv instead. The iteration settles on r = 0 whenever that point attracts
// it, as it does for savings plans, and may not settle at all; a result that does not
// solve the plan is replaced by the plan's root nearest the first guess, and a plan
// without any root is an invalid operation rather than a rate that is no answer.
CheckedDouble AnnualRate(const CTVM& tvm) {
    const CheckedDouble n = tvm.GetN(), pv = tvm.GetPV(), pmt = tvm.GetPMT(), fv = tvm.GetFV();
    const CheckedDouble guess = (fv - pv - n * pmt) / (n * pv);
    CheckedDouble r = guess;
    if (tvm.GetPMT() == 0.0) {
        r = Pow(fv / pv, 1.0 / n) - 1.0;
    } else {
        for (int step = 0; step < kRateIterations; ++step) {
            const CheckedDouble c = Growth(r, n);
            r = (c - 1.0) * pmt / (fv - c * pv);
        }
        if (!Solves(tvm, r.Value())) {
            const std::optional<double> root =
                WithoutFloatingPointFlags([&] { return RootNear(tvm, guess.Value()); });
            if (!root) throw xCommand(kErrInvalidOperation);
            r = *root;
        }
    }
    return r * tvm.GetPerYear() * 100.0;
}

// Principal, interest and remaining balance after k payments; the variables stay.
CItem Amortize(const CReal& payments) {
    const CTVM& tvm = Money();
    const CheckedDouble k = payments.Value(), pv = tvm.GetPV(), pmt = tvm.GetPMT();
    const CheckedDouble i = tvm.PeriodicRate();
    const CheckedDouble c = Growth(i, k);
    const CheckedDouble balance = c * pv + (c - 1.0) * pmt / i;
    const CheckedDouble principal = balance - pv;
    const CheckedDouble interest = k * pmt - principal;
    CurrentDoc().Push(Make<CTag>(Text(u"Principal"), CItem::Real(principal.Value())));
    CurrentDoc().Push(Make<CTag>(Text(u"Interest"), CItem::Real(interest.Value())));
    return Make<CTag>(Text(u"Balance"), CItem::Real(balance.Value()));
}

constexpr CommandImpl kCommands[] = {
    Def<&StoreValue<&CTVM::SetN>>("ston"),
    Def<&StoreValue<&CTVM::SetRate>>("stoi%yr"),
    Def<&StoreValue<&CTVM::SetPV>>("stopv"),
    Def<&StoreValue<&CTVM::SetPMT>>("stopmt"),
    Def<&StoreValue<&CTVM::SetFV>>("stofv"),
    Def<&StoreValue<&CTVM::SetPerYear>>("stopyr"),
    Def<&RecallValue<&CTVM::GetN>>("rcln"),
    Def<&RecallValue<&CTVM::GetRate>>("rcli%yr"),
    Def<&RecallValue<&CTVM::GetPV>>("rclpv"),
    Def<&RecallValue<&CTVM::GetPMT>>("rclpmt"),
    Def<&RecallValue<&CTVM::GetFV>>("rclfv"),
    Def<&RecallValue<&CTVM::GetPerYear>>("rclpyr"),
    Def<&SolveFor<&NumberOfPayments, &CTVM::SetN>>("calcn"),
    Def<&SolveFor<&AnnualRate, &CTVM::SetRate>>("calci%yr"),
    Def<&SolveFor<&PresentValue, &CTVM::SetPV>>("calcpv"),
    Def<&SolveFor<&Payment, &CTVM::SetPMT>>("calcpmt"),
    Def<&SolveFor<&FutureValue, &CTVM::SetFV>>("calcfv"),
    Def<&Amortize>("amort"),
};

}  // namespace

std::span<const CommandImpl> TimeValueOfMoneyCommands() {
    return kCommands;
}

}  // namespace tarsel

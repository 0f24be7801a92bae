/*
 * Checks the time value of money solver against the test's own period-by-period sums. It stores a
 * plan's six values with the sto commands, solves the future value, then blanks each other value
 * and solves it back. Amortization results are compared with partial future values, and the
 * solver's record is checked byte by byte and loaded cut short. Store and Solve go through the
 * fixture's document; Solve clears the stack each time, so one solve cannot feed the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ByteBuilder.h"
#include "Fixture.h"
#include "commands/TVM.h"
#include "objects/Real.h"
#include "objects/Strings.h"

namespace tarsel {
namespace {

using testing::CalculatorTest;

// In these plans, money received is positive and money paid is negative. `rate` is a yearly
// percentage, split over `perYear` periods.
struct Plan {
    const char* what;
    double n, rate, pv, pmt, perYear;
};

// Loans, savings plans and lump sums with whole numbers of periods.
constexpr Plan kPlans[] = {
    {"mortgage", 360, 6, 100000, -599.55, 12},
    {"car loan", 48, 7.5, 25000, -600, 12},
    {"loan with a balloon", 60, 5, 30000, -400, 12},
    {"savings on a deposit", 120, 4, -1000, -100, 12},
    {"quarterly savings", 40, 3.2, -500, -250, 4},
    {"lump sum", 10, 7, -5000, 0, 1},
    {"yearly annuity", 25, 4.5, 200000, -13000, 1},
};

// The future value the test's own way: every cash flow grown to the end, period by period.
long double GrownCashFlows(const Plan& plan) {
    // Gives the rate per period: for the mortgage, 6 / 100 / 12 = 0.005. Each period grows the
    // balance, then adds the payment at the period's end, and the sum is kept in long double.
    const long double i = plan.rate / 100.0L / plan.perYear;
    long double value = plan.pv;
    for (int period = 0; period < static_cast<int>(plan.n); ++period)
        value = value * (1 + i) + plan.pmt;
    return value;
}

class TimeValueOfMoneyTest : public CalculatorTest {
protected:
    // Expects the line to run without error and reads level 1 as a real. Level 1 must hold a real.
    double Solve(const std::string& line) {
        EXPECT_EQ(Run(line), "") << line;
        const double value = As<CReal>(doc.Level(1))->Value();
        Run("clear");
        return value;
    }
    // Stores all six values on one line. n goes through std::to_string, which gives six decimals,
    // for example "360.000000"; the other values go through Exact.
    void Store(const Plan& plan, double fv) {
        ASSERT_EQ(Run(std::to_string(plan.n) + " ston " + Exact(plan.rate) + " stoi%yr " +
                      Exact(plan.pv) + " stopv " + Exact(plan.pmt) + " stopmt " + Exact(fv) +
                      " stofv " + Exact(plan.perYear) + " stopyr"),
                  "");
    }
    // "%.17g" writes enough digits for a double to read back as the same value, so the stored
    // values equal the plan's fields exactly.
    static std::string Exact(double value) {
        char text[40];
        std::snprintf(text, sizeof text, "%.17g", value);
        return text;
    }
};

// Each plan's future value, then every other variable solved back from the rest.
TEST_F(TimeValueOfMoneyTest, PlansSolveInEveryDirection) {
    for (const Plan& plan : kPlans) {
        SCOPED_TRACE(plan.what);
        Store(plan, 0);
        // FV is stored as 0 first, so calcfv works only from the other five values.
        const double fv = Solve("calcfv");
        const long double grown = GrownCashFlows(plan);
        // Loans end near 0, so the tolerance follows the amounts paid, not the result.
        EXPECT_NEAR(fv, static_cast<double>(grown),
                    1e-9 * (std::fabs(plan.pv) + plan.n * std::fabs(plan.pmt)));
        // calcfv also stores its answer as the solver's FV.
        EXPECT_EQ(doc.TVM().GetFV(), fv);

        // Stores the whole plan with the solved FV, sets one value to 0 with its sto command, and
        // solves that value again. The tolerance is relative to the expected value.
        const auto expectBack = [&](const char* solve, const char* clear, double expected,
                                    double tolerance) {
            Store(plan, fv);
            ASSERT_EQ(Run(std::string("0 ") + clear), "");
            EXPECT_NEAR(Solve(solve), expected, tolerance * std::fabs(expected)) << solve;
        };
        expectBack("calcpv", "stopv", plan.pv, 1e-10);
        expectBack("calcn", "ston", plan.n, 1e-9);
        expectBack("calci%yr", "stoi%yr", plan.rate, 1e-9);
        // The lump sum has no payment, so its relative tolerance would be zero.
        if (plan.pmt != 0) expectBack("calcpmt", "stopmt", plan.pmt, 1e-10);
    }
}

// Payments of the right size pay a loan off, and a part of it leaves the balance that
// the future value formula gives after that many periods.
TEST_F(TimeValueOfMoneyTest, AmortizationSplitsThePayments) {
    // The car loan is used; its payment is solved so that the balance reaches 0 after 48 periods.
    const Plan loan = kPlans[1];
    Store(loan, 0);
    const double pmt = Solve("calcpmt");
    for (const int k : {1, 12, 47, 48}) {
        // "amort" leaves three tagged reals: principal at level 3, interest at level 2 and balance
        // at level 1.
        ASSERT_EQ(Run(std::to_string(k) + " amort"), "");
        ASSERT_EQ(doc.Depth(), 3u);
        const double principal = As<CReal>(As<CTag>(doc.Level(3))->GetObject())->Value();
        const double interest = As<CReal>(As<CTag>(doc.Level(2))->GetObject())->Value();
        const double balance = As<CReal>(As<CTag>(doc.Level(1))->GetObject())->Value();
        Run("clear");
        const Plan part{"part", static_cast<double>(k), loan.rate, loan.pv, pmt, loan.perYear};
        // After k payments, the balance must equal the future value of a k-period plan. The
        // principal must equal the change in balance, and principal plus interest must equal what
        // was paid.
        EXPECT_NEAR(balance, static_cast<double>(GrownCashFlows(part)), 1e-6) << k;
        EXPECT_NEAR(principal, balance - loan.pv, 1e-6) << k;
        EXPECT_NEAR(principal + interest, k * pmt, 1e-6) << k;
    }
    // Amortizing must leave N and PMT as they were.
    EXPECT_EQ(doc.TVM().GetN(), loan.n);
    EXPECT_EQ(doc.TVM().GetPMT(), pmt);
}

TEST_F(TimeValueOfMoneyTest, RecordHoldsTheFlagAndSixValues) {
    // FV is 1 and periods per year is 4, so none of the six values is left at its default.
    ASSERT_EQ(Run("360 ston 6 stoi%yr 100000 stopv -599.5 stopmt 1 stofv 4 stopyr"), "");
    CArchiveWriter writer;
    doc.TVM().Store(writer);
    // The record holds a flag dword, then the six values as doubles in the order N, rate, PV, PMT,
    // FV and periods per year.
    const Bytes expected = ByteBuilder{}
                               .Dword(1)
                               .Double(360)
                               .Double(6)
                               .Double(100000)
                               .Double(-599.5)
                               .Double(1)
                               .Double(4)
                               .bytes;
    EXPECT_EQ(writer.Bytes(), expected);

    // Every cut from no bytes up to the whole record is tried. N is set to 99 first, so a short
    // read is seen to reset it rather than keep it.
    for (size_t cut = 0; cut <= expected.size(); ++cut) {
        CTVM tvm;
        tvm.SetN(99);
        CArchiveReader reader(std::span<const std::uint8_t>(expected).first(cut));
        tvm.Load(reader);
        SCOPED_TRACE(cut);
        const bool whole = cut == expected.size();
        // Any short record leaves N and PMT at 0 and periods per year at 12, while the flag reads
        // 1 at every cut.
        EXPECT_EQ(tvm.GetN(), whole ? 360.0 : 0.0);
        EXPECT_EQ(tvm.GetPMT(), whole ? -599.5 : 0.0);
        EXPECT_EQ(tvm.GetPerYear(), whole ? 4.0 : 12.0);
        EXPECT_EQ(tvm.GetFlag(), 1);
    }
}

}  // namespace
}  // namespace tarsel

// Number helpers shared by the scalar commands.
#pragma once

namespace tarsel {

// Rounds away the noise that subtracting nearly equal numbers leaves: when both
// operands share their decimal exponent and the result r is smaller, r is rounded at
// the 15th significant digit of the operands (or becomes 0 past that).
double CancellationCleanup(double p, double q, double r);

// std::fmod(a, b) to the bit, the sign of a zero included. Whole numbers below 2^31, the
// operands of most remainders in programs (`n 2 mod`), are divided as integers: the
// library's fmod works through the bits of its operands, several times slower.
double Remainder(double a, double b);

// One unit of the 15th significant digit of x, with the sign of x (0 for 0 and for
// magnitudes of 1e28 and above). Added before cutting off a fraction so that a value a
// hair below a whole number, the usual leftover of decimal arithmetic, counts as whole.
double Nudge(double x);

// floor(a * 10^n + 0.5) / 10^n (half up at the n-th decimal place, n < 0 left of the
// point), or with `halfUp` false floor(a * 10^n) / 10^n. Where 10^n or the scaled value
// leaves the double range the same rounding is done with a wider exponent range.
double RoundAtPlace(double a, int n, bool halfUp);

// The factorial of x: the product 1 * 2 * ... * x for whole x, the gamma function
// Γ(x + 1) otherwise (x is first limited to 200). Negative whole numbers overflow.
double Factorial(double x);

// Γ(y) by the Lanczos series with g = 5 and six coefficients.
double Gamma(double y);

// Checks the floating-point flags once `value` has been computed, so that a formula of
// several steps fails with the error of its first faulty step, not with what later steps
// make of an infinity or a zero (an overflow followed by inf - inf is an overflow, not
// an invalid operation). Out of line on purpose: the value is an argument, so the
// compiler cannot move its computation past the flag test.
double Checked(double value);

// Whether computing `value` raised a floating-point fault; if it did, the flags are
// cleared. Out of line for the same reason as Checked.
bool FaultRaised(double value);

// A double whose every operation is checked at once: formulas of several steps written
// with it fail at their first fault, as with the processor's traps enabled.
class CheckedDouble {
public:
    CheckedDouble(double value) : value_(value) {}  // NOLINT: constants mix in freely
    double Value() const { return value_; }

    friend CheckedDouble operator+(CheckedDouble a, CheckedDouble b) {
        return Checked(a.value_ + b.value_);
    }
    friend CheckedDouble operator-(CheckedDouble a, CheckedDouble b) {
        return Checked(a.value_ - b.value_);
    }
    friend CheckedDouble operator*(CheckedDouble a, CheckedDouble b) {
        return Checked(a.value_ * b.value_);
    }
    friend CheckedDouble operator/(CheckedDouble a, CheckedDouble b) {
        return Checked(a.value_ / b.value_);
    }
    friend CheckedDouble operator-(CheckedDouble a) { return CheckedDouble(-a.value_); }

private:
    double value_;
};

CheckedDouble Sqrt(CheckedDouble x);
CheckedDouble Exp(CheckedDouble x);
CheckedDouble Ln(CheckedDouble x);
CheckedDouble Pow(CheckedDouble x, CheckedDouble y);
CheckedDouble Sin(CheckedDouble x);
CheckedDouble Cos(CheckedDouble x);
CheckedDouble Sinh(CheckedDouble x);
CheckedDouble Cosh(CheckedDouble x);
CheckedDouble Atan2(CheckedDouble y, CheckedDouble x);

}  // namespace tarsel

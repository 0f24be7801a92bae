// Real functions of the scalar commands that other overloads (unit values) apply to
// their numbers as well.
#pragma once

namespace tarsel {

// Arithmetic.
double Negate(double x);
double Absolute(double x);
double SignOf(double x);
double Percent(double a, double b);

// Parts of numbers.
double IntegerPart(double x);
double FractionalPart(double x);
double Floor(double x);
double Ceiling(double x);
// `rnd` (HalfUp) and `trnc` of a at the place the digit argument b names.
template <bool HalfUp>
double RoundTo(double a, double b);

}  // namespace tarsel

// Comparison and logic on reals, the number functions of `==`, `<>`, `<`, `<=`, `>`,
// `>=`, `and`, `or`, `xor` and `not`: truth values are the reals 1 and 0, and every
// real other than 0 counts as true. In line, so that compiled programs (see
// CompiledCode.h) compute them without a call, exactly as the commands do.
#pragma once

namespace tarsel {

inline double TruthValue(bool value) {
    return value ? 1.0 : 0.0;
}
inline bool IsTrue(double x) {
    return x != 0.0;
}
// CReal orders by `<` on its value and is equal by `==`.
inline double RealEqual(double a, double b) {
    return TruthValue(a == b);
}
// `<>` of two reals: `==` and `not` on them.
inline double RealNotEqual(double a, double b) {
    return TruthValue(!(a == b));
}
inline double RealLess(double a, double b) {
    return TruthValue(a < b);
}
inline double RealLessOrEqual(double a, double b) {
    return TruthValue(a < b || a == b);
}
inline double RealGreater(double a, double b) {
    return TruthValue(!(a < b) && !(a == b));
}
inline double RealGreaterOrEqual(double a, double b) {
    return TruthValue(!(a < b));
}
inline double And(double a, double b) {
    return TruthValue(IsTrue(a) && IsTrue(b));
}
inline double Or(double a, double b) {
    return TruthValue(IsTrue(a) || IsTrue(b));
}
inline double Xor(double a, double b) {
    return TruthValue(IsTrue(a) != IsTrue(b));
}
inline double Not(double x) {
    return TruthValue(!IsTrue(x));
}

}  // namespace tarsel

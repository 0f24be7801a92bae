// Trigonometric and hyperbolic functions. The real ones work in the document's angle
// mode; the complex ones, and the complex results of a real argument, in radians.
#include <cmath>
#include <numbers>

#include "commands/Families.h"
#include "commands/ScalarCallbacks.h"
#include "document/DocData.h"

namespace tarsel {
namespace {

// Radians per unit of the angle mode.
double AngleFactor() {
    // The factor is read on every call, so a change of angle mode takes effect at once; in degree
    // mode it is π/180.
    return CurrentDoc().GetAngleFactor();
}

double Sine(double x) {
    // Multiplying turns an argument in the angle mode into radians for the library, so in degree
    // mode sin of 90 is sin(π/2) = 1.
    return std::sin(x * AngleFactor());
}
double Cosine(double x) {
    return std::cos(x * AngleFactor());
}
double Tangent(double x) {
    return std::tan(x * AngleFactor());
}
double ArcSine(double x) {
    // The library answers in radians, and dividing by the factor turns that into the angle mode:
    // in degree mode asin(1) = (π/2)/(π/180) = 90.
    return std::asin(x) / AngleFactor();
}
double ArcCosine(double x) {
    return std::acos(x) / AngleFactor();
}
double ArcTangent(double x) {
    return std::atan(x) / AngleFactor();
}

// Hyperbolic arguments are not angles, so these ignore the angle mode.
double HyperbolicSine(double x) {
    return std::sinh(x);
}
double HyperbolicCosine(double x) {
    return std::cosh(x);
}
double HyperbolicTangent(double x) {
    return std::tanh(x);
}
double HyperbolicArcSine(double x) {
    return std::asinh(x);
}
double HyperbolicArcCosine(double x) {
    return std::acosh(x);
}
double HyperbolicArcTangent(double x) {
    return std::atanh(x);
}

// Whatever the angle mode.
double DegreesToRadians(double x) {
    // Uses π directly rather than the document's factor, so 180 becomes π in every angle mode.
    return x * std::numbers::pi / 180.0;
}
double RadiansToDegrees(double x) {
    return x * 180.0 / std::numbers::pi;
}

// Each name has a real entry followed by a complex one; for asin, acos, acosh and atanh the real
// entry also names the complex function.
constexpr CommandImpl kCommands[] = {
    DefReal<&Sine>("sin"),
    Def<&OfComplex<&Sin>>("sin"),
    DefReal<&Cosine>("cos"),
    Def<&OfComplex<&Cos>>("cos"),
    DefReal<&Tangent>("tan"),
    Def<&OfComplex<&Tan>>("tan"),
    DefRealOrComplex<&ArcSine, &Asin>("asin"),
    Def<&OfComplex<&Asin>>("asin"),
    DefRealOrComplex<&ArcCosine, &Acos>("acos"),
    Def<&OfComplex<&Acos>>("acos"),
    DefReal<&ArcTangent>("atan"),
    Def<&OfComplex<&Atan>>("atan"),
    DefReal<&HyperbolicSine>("sinh"),
    Def<&OfComplex<&Sinh>>("sinh"),
    DefReal<&HyperbolicCosine>("cosh"),
    Def<&OfComplex<&Cosh>>("cosh"),
    DefReal<&HyperbolicTangent>("tanh"),
    Def<&OfComplex<&Tanh>>("tanh"),
    DefReal<&HyperbolicArcSine>("asinh"),
    Def<&OfComplex<&Asinh>>("asinh"),
    DefRealOrComplex<&HyperbolicArcCosine, &Acosh>("acosh"),
    Def<&OfComplex<&Acosh>>("acosh"),
    DefRealOrComplex<&HyperbolicArcTangent, &Atanh>("atanh"),
    Def<&OfComplex<&Atanh>>("atanh"),
    DefReal<&DegreesToRadians>("d->r"),
    DefReal<&RadiansToDegrees>("r->d"),
};

}  // namespace

std::span<const CommandImpl> TrigonometryCommands() {
    return kCommands;
}

}  // namespace tarsel

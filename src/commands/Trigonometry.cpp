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
    return CurrentDoc().GetAngleFactor();
}

double Sine(double x) {
    return std::sin(x * AngleFactor());
}
double Cosine(double x) {
    return std::cos(x * AngleFactor());
}
double Tangent(double x) {
    return std::tan(x * AngleFactor());
}
double ArcSine(double x) {
    return std::asin(x) / AngleFactor();
}
double ArcCosine(double x) {
    return std::acos(x) / AngleFactor();
}
double ArcTangent(double x) {
    return std::atan(x) / AngleFactor();
}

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
    return x * std::numbers::pi / 180.0;
}
double RadiansToDegrees(double x) {
    return x * 180.0 / std::numbers::pi;
}

constexpr CommandImpl kCommands[] = {
    Def<&OfReal<&Sine>>("sin"),
    Def<&OfComplex<&Sin>>("sin"),
    Def<&OfReal<&Cosine>>("cos"),
    Def<&OfComplex<&Cos>>("cos"),
    Def<&OfReal<&Tangent>>("tan"),
    Def<&OfComplex<&Tan>>("tan"),
    Def<&WithComplexFallback<&ArcSine, &Asin>>("asin"),
    Def<&OfComplex<&Asin>>("asin"),
    Def<&WithComplexFallback<&ArcCosine, &Acos>>("acos"),
    Def<&OfComplex<&Acos>>("acos"),
    Def<&OfReal<&ArcTangent>>("atan"),
    Def<&OfComplex<&Atan>>("atan"),
    Def<&OfReal<&HyperbolicSine>>("sinh"),
    Def<&OfComplex<&Sinh>>("sinh"),
    Def<&OfReal<&HyperbolicCosine>>("cosh"),
    Def<&OfComplex<&Cosh>>("cosh"),
    Def<&OfReal<&HyperbolicTangent>>("tanh"),
    Def<&OfComplex<&Tanh>>("tanh"),
    Def<&OfReal<&HyperbolicArcSine>>("asinh"),
    Def<&OfComplex<&Asinh>>("asinh"),
    Def<&WithComplexFallback<&HyperbolicArcCosine, &Acosh>>("acosh"),
    Def<&OfComplex<&Acosh>>("acosh"),
    Def<&WithComplexFallback<&HyperbolicArcTangent, &Atanh>>("atanh"),
    Def<&OfComplex<&Atanh>>("atanh"),
    Def<&OfReal<&DegreesToRadians>>("d->r"),
    Def<&OfReal<&RadiansToDegrees>>("r->d"),
};

}  // namespace

std::span<const CommandImpl> TrigonometryCommands() {
    return kCommands;
}

}  // namespace tarsel

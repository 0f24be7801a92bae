/*
 * Gives the real function's result when Checked accepts it; when Checked throws xCommand, clears
 * the floating-point status and returns the complex function of the arguments with zero imaginary
 * parts instead.
 */
#include "commands/ScalarCallbacks.h"

#include "engine/Error.h"

namespace tarsel {

CItem RealOrComplex(double (*real)(double), ComplexNumber (*complex)(ComplexNumber), double x) {
    try {
        return CItem::Real(Checked(real(x)));
    } catch (const xCommand&) {
        // Clears the flags the failed real call raised before the complex function runs.
        ClearFloatingPointStatus();
    }
    return ComplexItem(complex({x, 0.0}));
}

CItem RealOrComplex(double (*real)(double, double),
                    ComplexNumber (*complex)(ComplexNumber, ComplexNumber), double a, double b) {
    try {
        return CItem::Real(Checked(real(a, b)));
    } catch (const xCommand&) {
        ClearFloatingPointStatus();
    }
    return ComplexItem(complex({a, 0.0}, {b, 0.0}));
}

}  // namespace tarsel

// The determinant and the inverse of a square matrix by cofactor expansion.
#pragma once

#include <vector>

#include "commands/ArrayMath.h"

namespace tarsel {

// The cofactor expansion keeps two tables of 2^n minors; beyond this size they would not
// fit in memory (and the expansion without them would never end).
inline constexpr int kMaxCofactorSize = 20;

// The determinant by cofactor expansion along the first row, recursively: the sum, from
// +0 in order of j, of ((-1)^(j-1) × a(1, j)) × det(A without row 1 and column j); a 1 × 1
// matrix gives its element. Each distinct minor is computed once, with the operations
// the plain recursion would do, so the value and the first fault are the same as its.
// Error 3 unless the matrix is square with at most kMaxCofactorSize rows; error 20 when
// the user stops a long one.
double Determinant(const CMatrix& matrix);

// The inverse, in row-major order: 1 / d for a 1 × 1 matrix, otherwise element (j, i) is
// ((-1)^(i+j) × det(A without row i and column j)) / d, for rows i and, inside, columns j,
// with d the determinant above. A singular matrix fails at the first division. Errors as
// for Determinant.
std::vector<double> Inverse(const CMatrix& matrix);

}  // namespace tarsel

// Matrix and vector arithmetic and linear algebra.
#include <cmath>
#include <span>
#include <vector>

#include "commands/ArrayMath.h"
#include "commands/Cofactors.h"
#include "commands/Elements.h"
#include "commands/Families.h"
#include "engine/Error.h"
#include "objects/Array.h"
#include "objects/ObjectList.h"
#include "objects/Real.h"

namespace tarsel {
namespace {

// The elements of a matrix, or of a vector taken as one column, in row-major order.
struct ArrayView {
    std::span<const double> elements;
    int rows;
    int columns;

    double At(int row, int column) const {
        return elements[static_cast<size_t>(row * columns + column)];
    }
};

ArrayView ViewOf(const CMatrix& matrix) {
    return {matrix.Elements(), matrix.Rows(), matrix.Columns()};
}

ArrayView ViewOf(const CVector& vector) {
    return {vector.Elements(), vector.Size(), 1};
}

CItem ArrayOf(const CMatrix&, int rows, int columns, std::vector<double> elements) {
    return Make<CMatrix>(rows, columns, std::move(elements));
}

// A product or solution with a vector is a vector again.
CItem ArrayOf(const CVector&, int, int, std::vector<double> elements) {
    return Make<CVector>(std::move(elements));
}

void CheckDimension(bool fits) {
    if (!fits) throw xCommand(kErrInvalidDimension);
}

// op(arithmetic, x, y) for every pair of elements; the shapes must be the same.
template <class Op>
std::vector<double> Combine(const ArrayView& x, const ArrayView& y, const Op& op) {
    CheckDimension(x.rows == y.rows && x.columns == y.columns);
    return AtFirstFault([&](auto arithmetic) {
        std::vector<double> result(x.elements.size());
        for (size_t i = 0; i < result.size(); ++i)
            result[i] = op(arithmetic, x.elements[i], y.elements[i]);
        return result;
    });
}

constexpr auto kSum = [](auto arithmetic, double a, double b) { return arithmetic.Add(a, b); };
constexpr auto kDifference = [](auto arithmetic, double a, double b) {
    return arithmetic.Sub(a, b);
};

template <class Array>
CItem Sum(const Array& x, const Array& y) {
    return ShapedLike(x, Combine(ViewOf(x), ViewOf(y), kSum));
}

template <class Array>
CItem Difference(const Array& x, const Array& y) {
    return ShapedLike(x, Combine(ViewOf(x), ViewOf(y), kDifference));
}

// x · y: each element from 0, adding x(i, k) × y(k, j) in order of k. A vector y is one
// column, which makes this the product of a matrix and a vector as well.
std::vector<double> Product(const ArrayView& x, const ArrayView& y) {
    CheckDimension(x.columns == y.rows);
    return AtFirstFault([&](auto arithmetic) {
        std::vector<double> product(static_cast<size_t>(x.rows * y.columns));
        for (int i = 0; i < x.rows; ++i) {
            for (int j = 0; j < y.columns; ++j) {
                double sum = 0.0;
                for (int k = 0; k < x.columns; ++k)
                    sum = arithmetic.Add(sum, arithmetic.Mul(x.At(i, k), y.At(k, j)));
                product[static_cast<size_t>(i * y.columns + j)] = sum;
            }
        }
        return product;
    });
}

template <class Array>
CItem Times(const CMatrix& x, const Array& y) {
    const ArrayView right = ViewOf(y);
    return ArrayOf(y, x.Rows(), right.columns, Product(ViewOf(x), right));
}

CItem Square(const CMatrix& x) {
    return Times(x, x);
}

template <class Array>
CItem RealTimes(const CReal& r, const Array& array) {
    return MapElements(array,
                       [&](auto arithmetic, double e) { return arithmetic.Mul(r.Value(), e); });
}

template <class Array>
CItem TimesReal(const Array& array, const CReal& r) {
    return MapElements(array,
                       [&](auto arithmetic, double e) { return arithmetic.Mul(e, r.Value()); });
}

template <class Array>
CItem OverReal(const Array& array, const CReal& r) {
    return MapElements(array,
                       [&](auto arithmetic, double e) { return arithmetic.Div(e, r.Value()); });
}

template <class Array>
CItem Negated(const Array& array) {
    return MapElements(array, [](auto, double e) { return -e; });
}

// The solution X of a·X = b, as inv(a) · b.
template <class Array>
CItem Solve(const Array& b, const CMatrix& a) {
    const int n = a.Rows();
    const std::vector<double> inverse = Inverse(a);
    const ArrayView right = ViewOf(b);
    return ArrayOf(b, n, right.columns, Product({inverse, n, n}, right));
}

// b - a·x.
template <class Array>
CItem Residual(const Array& b, const CMatrix& a, const Array& x) {
    const ArrayView right = ViewOf(x);
    const std::vector<double> product = Product(ViewOf(a), right);
    return ShapedLike(b, Combine(ViewOf(b), {product, a.Rows(), right.columns}, kDifference));
}

CItem DeterminantOf(const CMatrix& a) {
    return CItem::Real(Determinant(a));
}

CItem Inverted(const CMatrix& a) {
    return Make<CMatrix>(a.Rows(), a.Columns(), Inverse(a));
}

CItem Transposed(const CMatrix& a) {
    std::vector<double> elements(a.Elements().size());
    const ArrayView view = ViewOf(a);
    for (int i = 0; i < view.rows; ++i)
        for (int j = 0; j < view.columns; ++j)
            elements[static_cast<size_t>(j * view.rows + i)] = view.At(i, j);
    return Make<CMatrix>(a.Columns(), a.Rows(), std::move(elements));
}

// The square root of the sum of the squares, in row-major order.
template <class Array>
CItem Magnitude(const Array& array) {
    return CItem::Real(AtFirstFault([&](auto arithmetic) {
        double sum = 0.0;
        for (const double e : array.Elements())
            sum = arithmetic.Add(sum, arithmetic.Result(std::pow(e, 2.0)));
        return arithmetic.Result(std::sqrt(sum));
    }));
}

enum class Lines { Rows, Columns };

// The largest, from 0, of the sums of the absolute values along each row or each column.
// A sum that is not a number is never the largest, and comparing it raises no fault.
template <Lines Along>
double LargestLineSum(const ArrayView& a) {
    constexpr bool rows = Along == Lines::Rows;
    const int lines = rows ? a.rows : a.columns;
    const int length = rows ? a.columns : a.rows;
    return AtFirstFault([&](auto arithmetic) {
        double largest = 0.0;
        for (int line = 0; line < lines; ++line) {
            double sum = 0.0;
            for (int k = 0; k < length; ++k)
                sum = arithmetic.Add(sum, std::fabs(rows ? a.At(line, k) : a.At(k, line)));
            if (std::isgreater(sum, largest)) largest = sum;
        }
        return largest;
    });
}

CItem MatrixColumnNorm(const CMatrix& a) {
    return CItem::Real(LargestLineSum<Lines::Columns>(ViewOf(a)));
}

CItem MatrixRowNorm(const CMatrix& a) {
    return CItem::Real(LargestLineSum<Lines::Rows>(ViewOf(a)));
}

// The sum of the absolute values, even one that is not a number.
CItem VectorColumnNorm(const CVector& v) {
    return CItem::Real(AtFirstFault([&](auto arithmetic) {
        double sum = 0.0;
        for (const double e : v.Elements()) sum = arithmetic.Add(sum, std::fabs(e));
        return sum;
    }));
}

// The largest absolute value, from 0, compared quietly like the sums above.
CItem VectorRowNorm(const CVector& v) {
    double largest = 0.0;
    for (const double e : v.Elements())
        if (std::isgreater(std::fabs(e), largest)) largest = std::fabs(e);
    return CItem::Real(largest);
}

CItem Dot(const CVector& x, const CVector& y) {
    // The product of x as one row and y as one column, which must have as many elements.
    return CItem::Real(Product({x.Elements(), 1, x.Size()}, ViewOf(y)).front());
}

CItem Cross(const CVector& x, const CVector& y) {
    CheckDimension(x.Size() == 3 && y.Size() == 3);
    const std::span<const double> a = x.Elements(), b = y.Elements();
    return Make<CVector>(AtFirstFault([&](auto arithmetic) {
        std::vector<double> cross(3);
        for (size_t i = 0; i < 3; ++i) {
            const size_t j = (i + 1) % 3, k = (i + 2) % 3;
            // In order: the first product, the second, then their difference.
            const double first = arithmetic.Mul(a[j], b[k]);
            const double second = arithmetic.Mul(a[k], b[j]);
            cross[i] = arithmetic.Sub(first, second);
        }
        return cross;
    }));
}

template <class Array>
CItem Constant(const Array& shape, const CReal& value) {
    return ShapedLike(shape, std::vector<double>(shape.Elements().size(), value.Value()));
}

CItem ConstantOfSize(const CObjectList& dimensions, const CReal& value) {
    const IndexList size = ReadIndexList(dimensions);
    const int rows = size.values[0];
    if (size.count == 1)
        return Make<CVector>(std::vector<double>(static_cast<size_t>(rows), value.Value()));
    const int columns = size.values[1];
    return Make<CMatrix>(rows, columns,
                         std::vector<double>(static_cast<size_t>(rows * columns), value.Value()));
}

CItem Identity(const CReal& size) {
    const int n = IndexValue(size.Value());
    std::vector<double> elements(static_cast<size_t>(n * n), 0.0);
    for (int i = 0; i < n; ++i) elements[static_cast<size_t>(i * n + i)] = 1.0;
    return Make<CMatrix>(n, n, std::move(elements));
}

constexpr CommandImpl kCommands[] = {
    Def<&Sum<CMatrix>>("+"),
    Def<&Sum<CVector>>("+"),
    Def<&Difference<CMatrix>>("-"),
    Def<&Difference<CVector>>("-"),
    Def<&RealTimes<CMatrix>>("*"),
    Def<&TimesReal<CMatrix>>("*"),
    Def<&RealTimes<CVector>>("*"),
    Def<&TimesReal<CVector>>("*"),
    Def<&Times<CMatrix>>("*"),
    Def<&Times<CVector>>("*"),
    Def<&OverReal<CMatrix>>("/"),
    Def<&OverReal<CVector>>("/"),
    Def<&Solve<CMatrix>>("/"),
    Def<&Solve<CVector>>("/"),
    Def<&Magnitude<CMatrix>>("abs"),
    Def<&Magnitude<CVector>>("abs"),
    Def<&Negated<CMatrix>>("neg"),
    Def<&Negated<CVector>>("neg"),
    Def<&Square>("sq"),
    Def<&Inverted>("inv"),
    Def<&DeterminantOf>("det"),
    Def<&Transposed>("trn"),
    Def<&MatrixColumnNorm>("cnrm"),
    Def<&VectorColumnNorm>("cnrm"),
    Def<&MatrixRowNorm>("rnrm"),
    Def<&VectorRowNorm>("rnrm"),
    Def<&Dot>("dot"),
    Def<&Cross>("cross"),
    Def<&Residual<CMatrix>>("rsd"),
    Def<&Residual<CVector>>("rsd"),
    Def<&ConstantOfSize>("con"),
    Def<&Constant<CMatrix>>("con"),
    Def<&Constant<CVector>>("con"),
    Def<&Identity>("idn"),
};

}  // namespace

std::span<const CommandImpl> MatrixCommands() {
    return kCommands;
}

}  // namespace tarsel

#include "commands/Cofactors.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/Error.h"
#include "platform/Platform.h"

namespace tarsel {

namespace {

// The columns a minor keeps: bit c for column c (from 0).
using ColumnSet = std::uint32_t;

constexpr ColumnSet Bit(int column) {
    return ColumnSet{1} << column;
}

// A minor takes some tens of nanoseconds: polling the break key every this many answers
// it within milliseconds at no measurable cost.
constexpr unsigned kMinorsPerPoll = 65536;

// Values of the minors on one set of rows per size, named by the columns they keep.
// Renew starts over with other rows without clearing: an entry counts only when it was
// stored since.
class MinorTable {
public:
    explicit MinorTable(int size)
        : values_(std::make_unique_for_overwrite<double[]>(size_t{1} << size)),
          stamps_(size_t{1} << size, 0) {}

    std::optional<double> Find(ColumnSet columns) const {
        if (stamps_[columns] != stamp_) return std::nullopt;
        return values_[columns];
    }
    void Store(ColumnSet columns, double value) {
        values_[columns] = value;
        stamps_[columns] = stamp_;
    }
    // At most once per row of the matrix, far fewer times than a stamp can count.
    void Renew() { ++stamp_; }

private:
    std::unique_ptr<double[]> values_;
    std::vector<std::uint8_t> stamps_;
    std::uint8_t stamp_ = 1;
};

// The recursive expansion along the first row, with every minor computed the first time
// the recursion needs it and looked up after that. A minor met again has the same rows
// and columns, so the recursion would compute it again with the same operations in the
// same order: the same value, and no fault that the first time did not already meet.
//
// A minor of size k is expanded along its first row into minors of size k - 1 on its
// remaining rows; so every minor that the expansion of a row set meets lies on the last
// k rows of that set, and its columns alone name it. For the whole matrix these are the
// last k rows of the matrix. For a cofactor, whose rows are all but one, they are the
// same last k rows while k rows fit below the missing row (that table is shared), and k
// rows reaching above it otherwise (a table of its own, renewed for each missing row).
template <class A>
class CofactorExpansion {
public:
    explicit CofactorExpansion(const CMatrix& matrix)
        : elements_(matrix.Elements()), n_(matrix.Rows()), below_(n_), lower_(n_) {
        for (size_t k = 0; k < signs_.size(); ++k) signs_[k] = std::pow(-1.0, k);
    }

    double Determinant() { return Minor(Bit(n_) - 1, n_); }

    // The cofactors that follow are those of row `row`.
    void LeaveOutRow(int row) {
        below_ = n_ - 1 - row;
        if (upper_) {
            upper_->Renew();
        } else {
            upper_.emplace(n_);
        }
    }

    // The determinant of the matrix without the row left out and without `column`.
    double MinorWithout(int column) { return Minor((Bit(n_) - 1) & ~Bit(column), n_ - 1); }

    // (-1)^k.
    double Sign(int k) const { return signs_[static_cast<size_t>(k)]; }

private:
    double Minor(ColumnSet columns, int size) {
        const bool fitsBelow = size <= below_;
        const int top = fitsBelow ? n_ - size : n_ - size - 1;
        if (size == 1) return At(top, std::countr_zero(columns));
        MinorTable& table = fitsBelow ? lower_ : *upper_;
        if (const std::optional<double> known = table.Find(columns)) return *known;
        PollForAbort();
        double sum = 0.0;
        int position = 0;
        for (ColumnSet rest = columns; rest != 0; rest &= rest - 1, ++position) {
            const int column = std::countr_zero(rest);
            const double signedElement = A::Mul(Sign(position), At(top, column));
            const double minor = Minor(columns & ~Bit(column), size - 1);
            sum = A::Add(sum, A::Mul(signedElement, minor));
        }
        table.Store(columns, sum);
        return sum;
    }

    double At(int row, int column) const {
        return elements_[static_cast<size_t>(row * n_ + column)];
    }

    void PollForAbort() {
        if (++computed_ % kMinorsPerPoll == 0 && PollBreak()) throw xCommand(kErrUserAbort);
    }

    std::span<const double> elements_;
    int n_;
    int below_;  // rows below the row left out; n_ while none is
    std::array<double, 2 * kMaxCofactorSize> signs_{};
    MinorTable lower_;                 // minors on the last rows of the matrix
    std::optional<MinorTable> upper_;  // minors reaching above the row left out
    unsigned computed_ = 0;
};

void CheckCofactorSize(const CMatrix& matrix) {
    if (matrix.Rows() != matrix.Columns() || matrix.Rows() > kMaxCofactorSize)
        throw xCommand(kErrInvalidDimension);
}

template <class A>
std::vector<double> InverseWith(const CMatrix& matrix) {
    CofactorExpansion<A> expansion(matrix);
    const double d = expansion.Determinant();
    const int n = matrix.Rows();
    if (n == 1) return {A::Div(1.0, d)};
    std::vector<double> inverse(static_cast<size_t>(n * n));
    for (int i = 0; i < n; ++i) {
        expansion.LeaveOutRow(i);
        for (int j = 0; j < n; ++j) {
            // (-1)^(i+j) is the same whether rows and columns count from 0 or from 1.
            const double cofactor = A::Mul(expansion.Sign(i + j), expansion.MinorWithout(j));
            inverse[static_cast<size_t>(j * n + i)] = A::Div(cofactor, d);
        }
    }
    return inverse;
}

}  // namespace

double Determinant(const CMatrix& matrix) {
    CheckCofactorSize(matrix);
    return AtFirstFault([&](auto arithmetic) {
        return CofactorExpansion<decltype(arithmetic)>(matrix).Determinant();
    });
}

std::vector<double> Inverse(const CMatrix& matrix) {
    CheckCofactorSize(matrix);
    return AtFirstFault([&](auto arithmetic) { return InverseWith<decltype(arithmetic)>(matrix); });
}

}  // namespace tarsel

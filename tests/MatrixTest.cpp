// The determinant and the inverse against the cofactor expansion written out as defined,
// bit for bit and fault for fault, the limits of the expansion, and norms of arrays that
// hold numbers no script can type.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <random>
#include <span>
#include <vector>

#include "Fixture.h"
#include "commands/ScalarMath.h"
#include "engine/CommandTable.h"
#include "objects/Array.h"
#include "objects/Real.h"

namespace tarsel {
namespace {

using testing::CalculatorTest;
using testing::StopAfterPolls;

using Elements = std::vector<double>;

// Builds the minor of a row-major n×n matrix by copying every element outside one row and one
// column, in order. For example, with n = 3, row 0 and column 1, it keeps indices 3, 5, 6 and 8.
Elements WithoutRowAndColumn(const Elements& a, int n, int row, int column) {
    Elements minor;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            if (i != row && j != column) minor.push_back(a[static_cast<size_t>(i * n + j)]);
    return minor;
}

// These overloads let NaiveInverse store each entry as a plain double, whether Number is double or
// CheckedDouble.
double ValueOf(double x) {
    return x;
}
double ValueOf(CheckedDouble x) {
    return x.Value();
}

// The expansion along the first row with every minor computed afresh, n! products. With
// CheckedDouble every operation is checked at once, so it fails at its first fault.
template <class Number>
Number NaiveDeterminant(const Elements& a, int n) {
    // A 1×1 matrix is its own determinant, with no sign and no minor.
    if (n == 1) return a[0];
    // Terms are added in column order, left to right, and the test compares bits, so this order
    // fixes the result that the command must reproduce.
    Number sum = 0.0;
    for (int j = 1; j <= n; ++j) {
        // pow(-1, j - 1) gives +1 for j = 1 and -1 for j = 2. Multiplying rather than negating
        // conditionally means a -0.0 element in an odd column becomes +0.0.
        const Number signedElement = Number(std::pow(-1.0, j - 1)) * Number(a[j - 1]);
        const Number minor = NaiveDeterminant<Number>(WithoutRowAndColumn(a, n, 0, j - 1), n - 1);
        sum = sum + signedElement * minor;
    }
    return sum;
}

template <class Number>
Elements NaiveInverse(const Elements& a, int n) {
    // The determinant is computed before any cofactor, so a fault inside it is the first fault
    // FirstFault reports for the inverse too.
    const Number d = NaiveDeterminant<Number>(a, n);
    // For 1×1 the inverse is 1/d. With d = 0 and CheckedDouble, this is where a division by zero
    // would surface.
    if (n == 1) return {ValueOf(Number(1.0) / d)};
    Elements inverse(static_cast<size_t>(n * n));
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            const Number minor =
                NaiveDeterminant<Number>(WithoutRowAndColumn(a, n, i - 1, j - 1), n - 1);
            const Number cofactor = Number(std::pow(-1.0, i + j)) * minor;
            // The cofactor of (i, j) is stored at row j, column i, which transposes it into the
            // adjugate. For n = 2, i = 1, j = 2, it lands at index 1·2 + 0 = 2.
            inverse[static_cast<size_t>((j - 1) * n + (i - 1))] = ValueOf(cofactor / d);
        }
    }
    return inverse;
}

// The error of the first faulty operation of `compute`, 0 when there is none.
template <class F>
int FirstFault(const F& compute) {
    ClearFloatingPointStatus();
    try {
        compute();
    } catch (const xCommand& error) {
        // Status is cleared after a fault as well, so flags from the failed expansion do not reach
        // the command run that follows.
        ClearFloatingPointStatus();
        return error.GetErrorNumber();
    }
    return 0;
}

// Comparing bit patterns rather than with == makes NaN match NaN and keeps 0.0 apart from -0.0.
std::vector<std::uint64_t> Bits(std::span<const double> values) {
    std::vector<std::uint64_t> bits;
    for (const double value : values) bits.push_back(std::bit_cast<std::uint64_t>(value));
    return bits;
}

// Small whole numbers, fractions and signed zeros; with `extremes` also numbers
// whose products overflow or underflow, infinities and NaN. One matrix in four has two
// equal rows, which makes it singular.
Elements RandomMatrix(std::mt19937& random, int n, bool extremes) {
    // kind draws 0–7 normally and 0–10 with extremes. Exponents of 150–300 make products of two
    // such elements pass 1e308, or fall below the smallest double, e.g. 1e-200 · 1e-200.
    std::uniform_int_distribution<int> kind(0, extremes ? 10 : 7), digit(-9, 9), exponent(150, 300);
    Elements a(static_cast<size_t>(n * n));
    for (double& e : a) {
        switch (kind(random)) {
            case 0:
            case 1:
            case 2:
            case 3:
                e = digit(random);
                break;
            case 4:
            case 5:
                // For example, digits 3 and 2 give 3/7 + 0.2, a value that rounding affects at
                // every step.
                e = digit(random) / 7.0 + digit(random) * 0.1;
                break;
            case 6:
                e = 0.0;
                break;
            case 7:
                e = -0.0;
                break;
            case 8:
                e = digit(random) * std::pow(10.0, exponent(random));
                break;
            case 9:
                e = digit(random) * std::pow(10.0, -exponent(random));
                break;
            default: {
                const double special[] = {std::numeric_limits<double>::infinity(),
                                          -std::numeric_limits<double>::infinity(),
                                          std::numeric_limits<double>::quiet_NaN()};
                e = special[random() % 3];
            }
        }
    }
    // This copies row 0 over row 1, and only for n > 1.
    if (n > 1 && random() % 4 == 0) std::copy_n(a.begin(), n, a.begin() + n);
    return a;
}

class MatrixCommandTest : public CalculatorTest {
protected:
    // Runs the command `name` on the stack as it is: the error number, 0 for none.
    static int RunOn(std::u16string_view name) {
        try {
            RunCommand(*FindCommand(name));
        } catch (const xCommand& error) {
            return error.GetErrorNumber();
        }
        return 0;
    }

    // The stack is cleared first so the matrix is the command's only argument.
    int RunOnMatrix(std::u16string_view name, int n, const Elements& a) {
        doc.Stack().Clear();
        doc.Push(Make<CMatrix>(n, n, a));
        return RunOn(name);
    }

    // Level 1 holds the command's result after a successful run.
    const CBaseStackObject& Top() const { return *doc.Stack().FromEnd(1); }
};

// 7 sizes × 120 rounds gives 840 matrices, with every third round drawing extremes.
TEST_F(MatrixCommandTest, DeterminantAndInverseAreTheExpansionBitForBitAndFaultForFault) {
    std::mt19937 random(56);
    std::map<int, int> detErrors, invErrors;
    for (int n = 1; n <= 7; ++n) {
        for (int round = 0; round < 120; ++round) {
            const Elements a = RandomMatrix(random, n, round % 3 == 0);
            SCOPED_TRACE(::testing::Message() << n << "x" << n << " matrix " << round);

            // The fault CheckedDouble hits first is the error det must raise, and 0 means it must
            // succeed.
            const int detError = FirstFault([&] { NaiveDeterminant<CheckedDouble>(a, n).Value(); });
            ASSERT_EQ(RunOnMatrix(u"det", n, a), detError);
            if (detError == 0) {
                EXPECT_EQ(std::bit_cast<std::uint64_t>(NaiveDeterminant<double>(a, n)),
                          std::bit_cast<std::uint64_t>(static_cast<const CReal&>(Top()).Value()));
            }
            ++detErrors[detError];

            const int invError = FirstFault([&] { NaiveInverse<CheckedDouble>(a, n); });
            ASSERT_EQ(RunOnMatrix(u"inv", n, a), invError);
            if (invError == 0) {
                EXPECT_EQ(Bits(NaiveInverse<double>(a, n)),
                          Bits(static_cast<const CMatrix&>(Top()).Elements()));
            }
            ++invErrors[invError];
        }
    }
    // The cases reach every outcome, so that each comparison above has been made.
    const int detOutcomes[] = {0, kErrInvalidOperation, kErrOverflow, kErrUnderflow};
    // These checks guard the random cases: if the seed or the distribution changes, some outcome
    // may never be compared.
    for (const int error : detOutcomes)
        EXPECT_GT(detErrors[error], 0) << "det never gave error " << error;
    const int invOutcomes[] = {0, kErrDivisionByZero, kErrInvalidOperation, kErrOverflow,
                               kErrUnderflow};
    for (const int error : invOutcomes)
        EXPECT_GT(invErrors[error], 0) << "inv never gave error " << error;
}

TEST_F(MatrixCommandTest, TwentyRowsAreTheLimit) {
    const auto identity = [](int n) {
        Elements a(static_cast<size_t>(n * n), 0.0);
        for (int i = 0; i < n; ++i) a[static_cast<size_t>(i * n + i)] = 1.0;
        return a;
    };
    ASSERT_EQ(RunOnMatrix(u"det", 20, identity(20)), 0);
    // The identity's expansion must give exactly 1.0.
    EXPECT_EQ(static_cast<const CReal&>(Top()).Value(), 1.0);
    for (const char16_t* name : {u"det", u"inv"})
        EXPECT_EQ(RunOnMatrix(name, 21, identity(21)), kErrInvalidDimension) << ToUtf8(name);
    doc.Stack().Clear();
    // The vector goes on level 2 and the 21×21 matrix on level 1, so / is refused on the matrix's
    // size as well.
    doc.Push(Make<CVector>(Elements(21, 1.0)));
    doc.Push(Make<CMatrix>(21, 21, identity(21)));
    EXPECT_EQ(RunOn(u"/"), kErrInvalidDimension);
}

// A 20×20 expansion is 20! products, so the test succeeds only if the expansion polls the break
// key and stops.
TEST_F(MatrixCommandTest, ALongExpansionStopsAtTheBreakKey) {
    std::mt19937 random(7);
    const Elements a = RandomMatrix(random, 20, false);
    for (const char16_t* name : {u"det", u"inv"}) {
        // The runner polls once before the command; the expansion polls next.
        StopAfterPolls platform(2);
        // The scope installs a fresh poll counter for each command, so both det and inv are
        // stopped at their second poll.
        PlatformScope scope(platform);
        EXPECT_EQ(RunOnMatrix(name, 20, a), kErrUserAbort) << ToUtf8(name);
    }
}

// The matrix is [[NaN, 1], [2, -3]]. Column sums of magnitudes are NaN and 1 + 3 = 4, giving 4.
// Row sums are NaN and 2 + 3 = 5, giving 5. The vector's rnrm is its largest magnitude, 3, and its
// cnrm is NaN + 1 + 2 + 3 = NaN. In each case the NaN sum is passed over rather than turned into a
// fault.
TEST_F(MatrixCommandTest, NormsPassOverSumsThatAreNotNumbersWithoutFault) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Elements elements{nan, 1.0, 2.0, -3.0};
    const struct {
        CItem array;
        const char16_t* command;
        double norm;
    } cases[] = {
        {Make<CMatrix>(2, 2, elements), u"cnrm", 4.0},
        {Make<CMatrix>(2, 2, elements), u"rnrm", 5.0},
        {Make<CVector>(elements), u"rnrm", 3.0},
        {Make<CVector>(elements), u"cnrm", nan},  // the plain sum
    };
    for (const auto& c : cases) {
        doc.Stack().Clear();
        doc.Push(c.array);
        ASSERT_EQ(RunOn(c.command), 0) << ToUtf8(c.command);
        const double norm = static_cast<const CReal&>(Top()).Value();
        // NaN never compares equal to itself, so an expected NaN is matched with isnan.
        EXPECT_TRUE(norm == c.norm || (std::isnan(norm) && std::isnan(c.norm)))
            << ToUtf8(c.command) << " gave " << norm;
    }
}

}  // namespace
}  // namespace tarsel

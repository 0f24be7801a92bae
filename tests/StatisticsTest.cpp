/*
 * Tests the document's statistics matrix through commands run on the calculator fixture, against
 * long double computations of its own. Random data sets of several shapes are appended row by row
 * to doc.Statistics(). Column commands, and then pair commands after xcol and ycol, are compared
 * with DataSet's textbook sums within a relative tolerance. Further tests check three more things:
 * empty arrays are refused as rows, Store writes a fixed byte layout that Load reads back, and
 * Load on truncated or inconsistent bytes leaves the matrix at its defaults.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "ByteBuilder.h"
#include "Fixture.h"
#include "commands/StatisticsMatrix.h"
#include "objects/Array.h"
#include "objects/Real.h"
#include "objects/Strings.h"

namespace tarsel {
namespace {

using testing::CalculatorTest;

class StatisticsTest : public CalculatorTest {
protected:
    // Runs a command that leaves one object, and answers it as a list of numbers (one
    // for a real, every element of a vector, the object of a tag).
    std::vector<double> Result(const std::string& command) {
        // Each command must succeed with no error text; the object left on level 1 is then read,
        // with one tag unwrapped first so that a tagged real or vector still gives its numbers.
        EXPECT_EQ(Run(command), "") << command;
        std::vector<double> values;
        const CItem result = doc.Level(1);
        const CBaseStackObject* object = result.Get();
        if (const auto* tag = As<CTag>(object)) object = tag->GetObject().Get();
        if (const auto* real = As<CReal>(object)) values.push_back(real->Value());
        // Any other object type leaves values empty, which Scalar then reports as a size mismatch.
        if (const auto* vector = As<CVector>(object))
            values.assign(vector->Elements().begin(), vector->Elements().end());
        // Clearing after each read keeps level 1 for the next command's result; the statistics
        // matrix is read through doc.Statistics(), not the stack, so later commands still see the
        // data.
        Run("clear");
        return values;
    }
    double Scalar(const std::string& command) {
        const std::vector<double> values = Result(command);
        EXPECT_EQ(values.size(), 1u) << command;
        // NaN on an empty result makes any following ExpectClose fail, since no distance to NaN is
        // within a tolerance.
        return values.empty() ? NAN : values.front();
    }
};

// A data set as the tests see it: rows of long doubles, summed in long double precision
// by the textbook formulas, independently of the calculator's own order of operations.
struct DataSet {
    std::vector<std::vector<long double>> rows;

    // Each value goes through std::pow, so power 2 gives the sums of squares that sumxx and sumyy
    // are compared with.
    long double Sum(int column, int power = 1) const {
        long double sum = 0;
        for (const auto& row : rows) sum += std::pow(row[column], power);
        return sum;
    }
    long double Mean(int column) const { return Sum(column) / rows.size(); }
    // The means are subtracted before multiplying, so a large common offset does not cancel the
    // digits of the spread; passing (a, a) gives the centred sum of squares.
    long double CentredProducts(int a, int b) const {
        const long double ma = Mean(a), mb = Mean(b);
        long double sum = 0;
        for (const auto& row : rows) sum += (row[a] - ma) * (row[b] - mb);
        return sum;
    }
    // This is the sample covariance, with n - 1 in the denominator, which is why data sets have at
    // least two rows.
    long double Covariance(int a, int b) const { return CentredProducts(a, b) / (rows.size() - 1); }
};

// The allowed error is 1e-9 times |expected| plus scale; scale keeps the bound meaningful near
// zero. For example, expected 0.001 with scale 1 allows about 1.000001e-9.
void ExpectClose(double actual, long double expected, long double scale, const char* what) {
    EXPECT_NEAR(actual, static_cast<double>(expected),
                static_cast<double>(1e-9L * (std::fabs(expected) + scale)))
        << what;
}

// Many random data sets of several shapes and magnitudes, including values on a large
// offset, where only centred sums keep their precision.
TEST_F(StatisticsTest, ColumnAndPairStatisticsMatchAnIndependentComputation) {
    struct Shape {
        double offset, spread;
    };
    // Each shape is the mean and standard deviation of a normal distribution; {1e6, 1} is the
    // large-offset case.
    const Shape shapes[] = {{0, 1}, {0, 1e-3}, {0, 1e5}, {1e6, 1}, {-50, 20}};
    std::mt19937_64 random(20261212);
    for (int set = 0; set < 150; ++set) {
        // Shapes cycle with period 5 and widths with period 4, so 150 sets cover every pairing of
        // shape and width from 1 to 4 columns.
        const Shape shape = shapes[set % std::size(shapes)];
        const int columns = 1 + set % 4;
        const int rows = std::uniform_int_distribution<int>(2, 60)(random);
        std::normal_distribution<double> value(shape.offset, shape.spread);
        DataSet data;
        doc.Statistics().ClearRows();
        for (int r = 0; r < rows; ++r) {
            std::vector<double> row(columns);
            for (double& v : row) v = value(random);
            // The same row, widened to long double, also goes into the reference data.
            doc.Statistics().AppendRows(columns, row);
            data.rows.emplace_back(row.begin(), row.end());
        }
        SCOPED_TRACE(::testing::Message() << "set " << set << ", " << rows << " x " << columns);
        // This is a typical value size; a sum of n values is given magnitude * rows as its
        // tolerance scale.
        const long double magnitude = std::fabs(shape.offset) + shape.spread;

        const std::vector<double> tot = Result("tot"), mean = Result("mean"), var = Result("var"),
                                  sdev = Result("sdev"), maximum = Result("maxsum"),
                                  minimum = Result("minsum");
        ASSERT_EQ(tot.size(), static_cast<size_t>(columns));
        for (int c = 0; c < columns; ++c) {
            ExpectClose(tot[c], data.Sum(c), magnitude * rows, "tot");
            ExpectClose(mean[c], data.Mean(c), magnitude, "mean");
            const long double variance = data.Covariance(c, c);
            // Variance and sdev are scaled by the spread alone, because centring removes the
            // offset.
            ExpectClose(var[c], variance, shape.spread * shape.spread, "var");
            ExpectClose(sdev[c], std::sqrt(variance), shape.spread, "sdev");
            long double high = data.rows[0][c], low = high;
            for (const auto& row : data.rows) {
                high = std::max(high, row[c]);
                low = std::min(low, row[c]);
            }
            // Maximum and minimum are selected rather than computed, so they must match exactly.
            EXPECT_EQ(maximum[c], static_cast<double>(high));
            EXPECT_EQ(minimum[c], static_cast<double>(low));
        }
        if (columns < 2) continue;

        // y is x plus 1 to columns - 1, modulo columns, so it never equals x. For example, at set
        // 9 there are 2 columns, x = 1 and y = (1 + 1 + 0) % 2 = 0.
        const int x = set % columns, y = (x + 1 + set / 7 % (columns - 1)) % columns;
        // xcol and ycol take column numbers from 1, hence the + 1.
        ASSERT_EQ(Run(std::to_string(x + 1) + " xcol " + std::to_string(y + 1) + " ycol"), "");
        const long double squares = magnitude * magnitude * rows;
        ExpectClose(Scalar("sumx"), data.Sum(x), magnitude * rows, "sumx");
        ExpectClose(Scalar("sumy"), data.Sum(y), magnitude * rows, "sumy");
        ExpectClose(Scalar("sumxx"), data.Sum(x, 2), squares, "sumxx");
        ExpectClose(Scalar("sumyy"), data.Sum(y, 2), squares, "sumyy");
        long double products = 0;
        for (const auto& row : data.rows) products += row[x] * row[y];
        ExpectClose(Scalar("sumxy"), products, squares, "sumxy");
        const long double sxx = data.CentredProducts(x, x), syy = data.CentredProducts(y, y),
                          sxy = data.CentredProducts(x, y);
        ExpectClose(Scalar("cov"), data.Covariance(x, y), shape.spread * shape.spread, "cov");
        // Correlation has no units and is at most 1 in size, so a fixed scale replaces the
        // magnitude.
        ExpectClose(Scalar("corr"), sxy / std::sqrt(sxx * syy), 1e-3L, "corr");

        // The line is computed from uncentred sums, which lose the digits a large offset
        // takes; only data near 0 is compared.
        if (shape.offset != 0) continue;
        const long double slope = sxy / sxx;
        const long double intercept = data.Mean(y) - slope * data.Mean(x);
        // lr leaves two tagged results, intercept on level 2 and slope on level 1; the values
        // themselves are then read from the matrix.
        ASSERT_EQ(Run("lr"), "");
        ASSERT_EQ(doc.Depth(), 2u);
        EXPECT_EQ(ToUtf8(As<CTag>(doc.Level(2))->GetLabel()), "Intercept");
        EXPECT_EQ(ToUtf8(As<CTag>(doc.Level(1))->GetLabel()), "Slope");
        Run("clear");
        ExpectClose(doc.Statistics().Slope(), slope, 1e-6L, "slope");
        ExpectClose(doc.Statistics().Intercept(), intercept, magnitude * 1e-6L, "intercept");
        // predy at x = 0.5 must give intercept + slope * 0.5 from the stored line.
        ExpectClose(Scalar("0.5 predy"), intercept + slope / 2, magnitude * 1e-6L, "predy");
    }
}

// Only a document can hold an array without elements; as a row it has no width to keep.
TEST_F(StatisticsTest, EmptyArraysAreNoRows) {
    // A two-element row first fixes the width at 2; each empty array is then refused both at that
    // width and after clsum empties the matrix.
    ASSERT_EQ(Run("[1 2] sum+"), "");
    for (CItem empty : {Make<CVector>(std::vector<double>{}), Make<CMatrix>(0, 0)}) {
        doc.Push(empty);
        EXPECT_EQ(Run("sum+"), "SUM+ error:  Invalid dimension.");
        doc.Push(empty);
        EXPECT_EQ(Run("clsum sum+"), "SUM+ error:  Invalid dimension.");
        Run("clear");
    }
    // The refused sum+ after clsum added nothing, so the count stays 0.
    EXPECT_EQ(Scalar("nsum"), 0.0);
}

TEST_F(StatisticsTest, RecordHasTheDocumentLayout) {
    // From the rows (1,2) and (3,4), x is column 2 with (2,4) and y is column 1 with (1,3), so the
    // fit is slope 1 and intercept -1.
    ASSERT_EQ(Run("[[1 2][3 4]] stosum 2 xcol 1 ycol lr clear"), "");  // y = x - 1
    CArchiveWriter writer;
    doc.Statistics().Store(writer);
    // Stored columns count from 0, so 2 xcol is written as 1; six header fields come before the
    // model name and the values row by row.
    const Bytes expected = ByteBuilder{}
                               .Dword(2)    // rows
                               .Dword(2)    // columns
                               .Dword(1)    // x column, from 0
                               .Dword(0)    // y column
                               .Double(-1)  // intercept
                               .Double(1)   // slope
                               .Wide(u"linfit")
                               .Double(1)
                               .Double(2)
                               .Double(3)
                               .Double(4)
                               .bytes;
    EXPECT_EQ(writer.Bytes(), expected);

    CStatisticsMatrix read;
    CArchiveReader reader(expected);
    read.Load(reader);
    // Load must consume exactly the bytes that Store wrote.
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(read.RowCount(), 2u);
    EXPECT_EQ(read.Columns(), 2);
    EXPECT_EQ(read.XColumn(), 1);
    EXPECT_EQ(read.YColumn(), 0);
    EXPECT_EQ(read.Intercept(), -1.0);
    EXPECT_EQ(read.Slope(), 1.0);
    EXPECT_EQ(read.Model(), u"linfit");
    EXPECT_EQ(std::vector<double>(read.Values().begin(), read.Values().end()),
              (std::vector<double>{1, 2, 3, 4}));
}

// A damaged record empties the matrix and puts back every default instead of failing.
TEST_F(StatisticsTest, DamagedRecordResetsTheMatrix) {
    const auto expectInitial = [](const CStatisticsMatrix& matrix) {
        EXPECT_EQ(matrix.RowCount(), 0u);
        EXPECT_EQ(matrix.Columns(), 0);
        EXPECT_EQ(matrix.XColumn(), 0);
        EXPECT_EQ(matrix.YColumn(), 1);
        EXPECT_EQ(matrix.Intercept(), 0.0);
        EXPECT_EQ(matrix.Slope(), 0.0);
        EXPECT_EQ(matrix.Model(), u"linfit");
    };
    ASSERT_EQ(Run("[[1 2][3 4]] stosum 2 xcol"), "");
    CArchiveWriter writer;
    doc.Statistics().Store(writer);
    const Bytes whole = writer.Bytes();
    // Every strict prefix, the empty one included, is loaded into a matrix that already holds a
    // row and x column 4, so a reset must also remove those.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        CStatisticsMatrix matrix;
        matrix.AppendRows(1, std::vector<double>{7.0});
        matrix.SetXColumn(4);
        CArchiveReader reader(std::span<const std::uint8_t>(whole).first(cut));
        matrix.Load(reader);
        SCOPED_TRACE(cut);
        expectInitial(matrix);
    }

    // Counts of 0x7FFFFFFF rows and columns with only a few bytes behind them must end in the
    // defaults.
    const Bytes header = ByteBuilder{}.Dword(0x7FFFFFFF).Dword(0x7FFFFFFF).bytes;
    const Bytes absurd = ByteBuilder{header}.Dword(0).Dword(1).Double(0).Double(0).Wide(u"x").bytes;
    // Three rows of zero columns.
    const Bytes noColumns =
        ByteBuilder{}.Dword(3).Dword(0).Dword(0).Dword(1).Double(0).Double(0).Wide(u"x").bytes;
    // Fresh matrices here check that Load itself ends in the defaults for input that parses but is
    // inconsistent.
    for (const Bytes& bad : {absurd, noColumns}) {
        CStatisticsMatrix matrix;
        CArchiveReader reader(bad);
        matrix.Load(reader);
        expectInitial(matrix);
    }
}

}  // namespace
}  // namespace tarsel

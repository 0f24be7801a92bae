// Statistics over the document's statistics matrix: adding and removing rows, column
// statistics, two-column sums, covariance, correlation and the least-squares line.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <vector>

#include "commands/Families.h"
#include "commands/ScalarMath.h"
#include "commands/StatisticsMatrix.h"
#include "commands/Whole.h"
#include "document/DocData.h"
#include "engine/Error.h"
#include "objects/Array.h"
#include "objects/ObjectList.h"
#include "objects/Real.h"
#include "objects/Strings.h"

namespace tarsel {
namespace {

CStatisticsMatrix& Data() {
    return CurrentDoc().Statistics();
}

double RowCount() {
    return static_cast<double>(Data().RowCount());
}

// Error 15 for an empty matrix when one row will do, error 16 when at least two are
// needed.
void RequireRows(size_t minimum) {
    if (Data().RowCount() >= minimum) return;
    throw xCommand(minimum == 1 ? kErrStatEmpty : kErrStatInsufficient);
}

// Visits the values of one column in the order the rows were added.
template <class Visit>
void ForEachValue(int column, Visit visit) {
    const CStatisticsMatrix& data = Data();
    for (size_t row = 0; row < data.RowCount(); ++row) visit(data.Row(row)[column]);
}

// Visits the (x, y) pairs in the order the rows were added.
template <class Visit>
void ForEachPair(Visit visit) {
    const CStatisticsMatrix& data = Data();
    for (size_t row = 0; row < data.RowCount(); ++row) {
        const std::span<const double> values = data.Row(row);
        visit(values[data.XColumn()], values[data.YColumn()]);
    }
}

template <class Term>
double ColumnSum(int column, Term term) {
    double sum = 0.0;
    ForEachValue(column, [&](double v) { sum += term(v); });
    return sum;
}

template <class Term>
double PairSum(Term term) {
    double sum = 0.0;
    ForEachPair([&](double x, double y) { sum += term(x, y); });
    return sum;
}

double Identity(double v) {
    return v;
}
double Square(double v) {
    return v * v;
}

// The callers require at least one row, so the division is never by zero. The same holds for the n
// - 1 divisions below, which require two rows.
double ColumnMean(int column) {
    return ColumnSum(column, Identity) / RowCount();
}

double Total(int column) {
    return ColumnSum(column, Identity);
}

// Starts from the lowest finite double, so any finite value replaces it. For example, values 3, -1
// and 7 leave 7. Minimum mirrors this from DBL_MAX.
double Maximum(int column) {
    double running = -DBL_MAX;
    ForEachValue(column, [&](double v) { running = running > v ? running : v; });
    return running;
}

double Minimum(int column) {
    double running = DBL_MAX;
    ForEachValue(column, [&](double v) { running = running < v ? running : v; });
    return running;
}

// The sample variance divides by n - 1. For example, the column 1, 2, 3 has mean 2, squared
// deviations 1, 0 and 1, and variance 2 / 2 = 1.
double SampleVariance(int column) {
    const double mean = ColumnMean(column);
    return ColumnSum(column, [=](double v) { return (v - mean) * (v - mean); }) /
           (RowCount() - 1.0);
}

// The same sum as SampleVariance, with each deviation squared through pow, then the square root.
// The column 1, 2, 3 gives 1.
double SampleDeviation(int column) {
    const double mean = ColumnMean(column);
    return std::sqrt(ColumnSum(column, [=](double v) { return std::pow(v - mean, 2.0); }) /
                     (RowCount() - 1.0));
}

// A statistic of every column: a real for a one-column matrix, else a vector.
template <size_t MinimumRows, double (*Statistic)(int column)>
CItem OfEachColumn() {
    RequireRows(MinimumRows);
    const int columns = Data().Columns();
    std::vector<double> values(static_cast<size_t>(columns));
    for (int column = 0; column < columns; ++column) values[column] = Statistic(column);
    if (columns == 1) return CItem::Real(values.front());
    return Make<CVector>(std::move(values));
}

CItem OfRow(std::vector<double> row) {
    if (row.size() == 1) return CItem::Real(row.front());
    return Make<CVector>(std::move(row));
}

// ---- adding and removing data

CItem AddValue(const CReal& value) {
    const double row[] = {value.Value()};
    Data().AppendRows(1, row);
    return {};
}

CItem AddVector(const CVector& row) {
    Data().AppendRows(row.Size(), row.Elements());
    return {};
}

// The matrix's elements go in row by row, and AppendRows derives the row count from the element
// count divided by the column count.
CItem AddMatrix(const CMatrix& rows) {
    Data().AppendRows(rows.Columns(), rows.Elements());
    return {};
}

// ClearRows sets the row count to 0, so AddMatrix then accepts any width. If AddMatrix throws, the
// old rows are already gone.
CItem StoreMatrix(const CMatrix& rows) {
    Data().ClearRows();
    return AddMatrix(rows);
}

CItem ClearData() {
    Data().ClearRows();
    return {};
}

// The removed row is returned as a real for a one-column matrix, else as a vector.
CItem RemoveLastRow() {
    return OfRow(Data().TakeLastRow());
}

CItem RecallData() {
    RequireRows(1);
    const CStatisticsMatrix& data = Data();
    if (data.RowCount() > kMaxTypedDimension) throw xCommand(kErrInvalidDimension);
    const std::span<const double> values = data.Values();
    return Make<CMatrix>(static_cast<int>(data.RowCount()), data.Columns(),
                         std::vector<double>(values.begin(), values.end()));
}

CItem NumberOfRows() {
    return CItem::Real(RowCount());
}

// The user counts columns from 1; whatever the number, it is checked only when used.
int ColumnFromUser(const CReal& column) {
    const std::int64_t counted = ToInt32(column.Value());
    return static_cast<int>(std::max<std::int64_t>(counted - 1, INT32_MIN));
}

CItem SelectX(const CReal& column) {
    Data().SetXColumn(ColumnFromUser(column));
    return {};
}

CItem SelectY(const CReal& column) {
    Data().SetYColumn(ColumnFromUser(column));
    return {};
}

// ---- two columns

enum class Axis { X, Y };

// Σ term(v) over the x or the y column, once there are two rows and the column is valid.
template <Axis Of, double (*Term)(double)>
CItem AxisSum() {
    RequireRows(2);
    const CStatisticsMatrix& data = Data();
    if constexpr (Of == Axis::X) {
        data.CheckXColumn();
        return CItem::Real(ColumnSum(data.XColumn(), Term));
    } else {
        data.CheckYColumn();
        return CItem::Real(ColumnSum(data.YColumn(), Term));
    }
}

// At least two rows, then both columns valid and different.
void RequirePairs() {
    RequireRows(2);
    Data().CheckXColumn();
    Data().CheckYColumn();
}

CItem SumXY() {
    RequirePairs();
    return CItem::Real(PairSum([](double x, double y) { return y * x; }));
}

// The sample covariance divides by n - 1. For example, x = 1, 2, 3 and y = 2, 4, 6 have means 2
// and 4, products 2, 0 and 2, and covariance 4 / 2 = 2.
CItem Covariance() {
    RequirePairs();
    const double mx = ColumnMean(Data().XColumn());
    const double my = ColumnMean(Data().YColumn());
    return CItem::Real(PairSum([=](double x, double y) { return (x - mx) * (y - my); }) /
                       (RowCount() - 1.0));
}

// The same deviations feed all three sums in one pass. For the data above, sxx = 2, syy = 8 and
// sxy = 4, so the correlation is 4 / √16 = 1.
CItem Correlation() {
    RequirePairs();
    const double mx = ColumnMean(Data().XColumn());
    const double my = ColumnMean(Data().YColumn());
    double sxx = 0.0, syy = 0.0, sxy = 0.0;
    ForEachPair([&](double x, double y) {
        sxx += std::pow(x - mx, 2.0);
        syy += std::pow(y - my, 2.0);
        sxy += (x - mx) * (y - my);
    });
    return CItem::Real(sxy / std::sqrt(syy * sxx));
}

// The sums are computed plainly, and the slope and intercept formulas then run through
// CheckedDouble, so a fault ends the command before SetLine. For example, x = 1, 2, 3 and y = 2,
// 4, 6 give n = 3, sy = 12, sx = 6, sxy = 28 and sxx = 14. The slope is (84 - 72) / (42 - 36) = 2
// and the intercept is 4 - 2 × 2 = 0. The intercept is pushed first and the slope is returned, so
// the slope ends at level 1.
CItem LinearRegression() {
    RequirePairs();
    const int xColumn = Data().XColumn(), yColumn = Data().YColumn();
    const CheckedDouble n = RowCount();
    const CheckedDouble sy = ColumnSum(yColumn, Identity);
    const CheckedDouble sx = ColumnSum(xColumn, Identity);
    const CheckedDouble sxy = PairSum([](double x, double y) { return y * x; });
    const CheckedDouble sxx = ColumnSum(xColumn, Square);
    // A constant x column fails here, before anything is stored.
    const CheckedDouble slope = (sxy * n - sy * sx) / (sxx * n - sx * sx);
    const CheckedDouble intercept = sy / n - (sx / n) * slope;
    Data().SetLine(intercept.Value(), slope.Value());
    CurrentDoc().Push(Make<CTag>(Text(u"Intercept"), CItem::Real(intercept.Value())));
    return Make<CTag>(Text(u"Slope"), CItem::Real(slope.Value()));
}

// Uses the line stored by the last lr. After Reset both the intercept and the slope are 0.
CItem PredictY(const CReal& x) {
    return CItem::Real(Data().Intercept() + Data().Slope() * x.Value());
}

CItem PredictX(const CReal& y) {
    return CItem::Real((y.Value() - Data().Intercept()) / Data().Slope());
}

// The columns are stored zero-based and reported counted from 1.
CItem Parameters() {
    const CStatisticsMatrix& data = Data();
    CItemList items;
    items.Append(CItem::Real(data.XColumn() + 1.0));
    items.Append(CItem::Real(data.YColumn() + 1.0));
    items.Append(CItem::Real(data.Intercept()));
    items.Append(CItem::Real(data.Slope()));
    items.Append(Make<CName>(data.Model(), false));
    return Make<CObjectList>(std::move(items));
}

constexpr CommandImpl kCommands[] = {
    Def<&ClearData>("clsum"),
    Def<&StoreMatrix>("stosum"),
    Def<&AddValue>("sum+"),
    Def<&AddMatrix>("sum+"),
    Def<&AddVector>("sum+"),
    Def<&RemoveLastRow>("sum-"),
    Def<&RecallData>("rclsum"),
    Def<&NumberOfRows>("nsum"),
    Def<&SelectX>("xcol"),
    Def<&SelectY>("ycol"),
    Def<&OfEachColumn<1, &Total>>("tot"),
    Def<&OfEachColumn<1, &ColumnMean>>("mean"),
    Def<&OfEachColumn<1, &Maximum>>("maxsum"),
    Def<&OfEachColumn<1, &Minimum>>("minsum"),
    Def<&OfEachColumn<2, &SampleDeviation>>("sdev"),
    Def<&OfEachColumn<2, &SampleVariance>>("var"),
    Def<&AxisSum<Axis::X, &Identity>>("sumx"),
    Def<&AxisSum<Axis::X, &Square>>("sumxx"),
    Def<&AxisSum<Axis::Y, &Identity>>("sumy"),
    Def<&AxisSum<Axis::Y, &Square>>("sumyy"),
    Def<&SumXY>("sumxy"),
    Def<&Covariance>("cov"),
    Def<&Correlation>("corr"),
    Def<&LinearRegression>("lr"),
    Def<&PredictX>("predx"),
    Def<&PredictY>("predy"),
    Def<&Parameters>("sumpar"),
};

}  // namespace

std::span<const CommandImpl> StatisticsCommands() {
    return kCommands;
}

}  // namespace tarsel

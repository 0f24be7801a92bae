/*
 * Holds the statistics rows as one flat row-major vector of doubles, with a row count, a column
 * width, zero-based x and y column selections, and the fitted line and model text. Appending,
 * taking the last row and clearing change only the values, the row count and, for appends, the
 * width. The column selections are checked only when a command uses them. Store writes the fields
 * in a fixed order that Read expects. Read parses everything into locals and commits only at the
 * end, and Load resets the matrix when the archive fails.
 */
#include "commands/StatisticsMatrix.h"

#include "engine/Error.h"
#include "engine/StringTable.h"

namespace tarsel {

// The default selections are the first column as x and the second as y.
void CStatisticsMatrix::Reset() {
    values_.clear();
    rows_ = 0;
    columns_ = 0;
    xColumn_ = 0;
    yColumn_ = 1;
    intercept_ = 0.0;
    slope_ = 0.0;
    model_ = StringLine(kTextFitModel, 0);
}

// Row r starts at r × width. For example, with 3 columns, row 2 covers values 6 to 8.
std::span<const double> CStatisticsMatrix::Row(size_t row) const {
    const size_t width = static_cast<size_t>(columns_);
    return std::span<const double>(values_).subspan(row * width, width);
}

// With no rows, any positive width is taken and replaces the old one. Otherwise it must match.
void CStatisticsMatrix::AppendRows(int columns, std::span<const double> values) {
    // Arrays of no elements cannot be typed, but a document may hold one.
    if (columns <= 0) throw xCommand(kErrInvalidDimension);
    if (rows_ > 0 && columns != columns_) throw xCommand(kErrStatColumns);
    values_.insert(values_.end(), values.begin(), values.end());
    rows_ += values.size() / static_cast<size_t>(columns);
    columns_ = columns;
}

// The width, the column selections and the fitted line are kept.
void CStatisticsMatrix::ClearRows() {
    values_.clear();
    rows_ = 0;
}

// The span points into values_, so the row is copied out before the vector shrinks.
std::vector<double> CStatisticsMatrix::TakeLastRow() {
    if (rows_ == 0) throw xCommand(kErrStatEmpty);
    const std::span<const double> last = Row(rows_ - 1);
    std::vector<double> row(last.begin(), last.end());
    values_.resize(values_.size() - row.size());
    --rows_;
    return row;
}

void CStatisticsMatrix::CheckXColumn() const {
    if (xColumn_ < 0 || xColumn_ >= columns_) throw xCommand(kErrStatIndependent);
}

void CStatisticsMatrix::CheckYColumn() const {
    if (yColumn_ < 0 || yColumn_ >= columns_ || yColumn_ == xColumn_)
        throw xCommand(kErrStatDependent);
}

// The field order here must match Read's.
void CStatisticsMatrix::Store(CArchiveWriter& archive) const {
    archive.WriteDword(static_cast<std::uint32_t>(rows_));
    archive.WriteInt32(columns_);
    archive.WriteInt32(xColumn_);
    archive.WriteInt32(yColumn_);
    archive.WriteDouble(intercept_);
    archive.WriteDouble(slope_);
    archive.WriteString(model_);
    for (const double value : values_) archive.WriteDouble(value);
}

bool CStatisticsMatrix::Load(CArchiveReader& archive) {
    try {
        Read(archive);
        return true;
    } catch (const xArchive&) {
        Reset();
        return false;
    }
}

// For example, 3 rows of 2 columns need 6 doubles, so at least 48 bytes must remain in the
// archive. No member changes until every read has succeeded.
void CStatisticsMatrix::Read(CArchiveReader& archive) {
    const std::uint32_t rows = archive.ReadDword();
    const std::int32_t columns = archive.ReadInt32();
    const std::int32_t xColumn = archive.ReadInt32();
    const std::int32_t yColumn = archive.ReadInt32();
    const double intercept = archive.ReadDouble();
    const double slope = archive.ReadDouble();
    Text model = archive.ReadString();
    // Rows without values, or more values than the file holds, can only come from a
    // damaged file; checking the count first keeps a bad count from allocating.
    if (columns < 0 || (rows > 0 && columns == 0)) throw xArchive("bad statistics matrix size");
    const std::uint64_t count = std::uint64_t{rows} * static_cast<std::uint64_t>(columns);
    if (count > archive.Remaining() / sizeof(double)) throw xArchive("statistics matrix cut short");
    std::vector<double> values(count);
    for (double& value : values) value = archive.ReadDouble();

    values_ = std::move(values);
    rows_ = rows;
    columns_ = columns;
    xColumn_ = xColumn;
    yColumn_ = yColumn;
    intercept_ = intercept;
    slope_ = slope;
    model_ = std::move(model);
}

}  // namespace tarsel

// The statistics matrix of a document: rows of reals added one at a time, all of the
// same width, with the chosen independent (x) and dependent (y) columns and the line of
// the last regression.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "objects/Archive.h"
#include "objects/Text.h"

namespace tarsel {

class CStatisticsMatrix {
public:
    CStatisticsMatrix() { Reset(); }

    // The state of a new document: no rows, no columns, x the first and y the second
    // column, no regression line, the linear model.
    void Reset();

    size_t RowCount() const { return rows_; }
    int Columns() const { return columns_; }
    // The values of row `row` (from 0), in column order.
    std::span<const double> Row(size_t row) const;
    // Every value, row after row.
    std::span<const double> Values() const { return values_; }

    // Appends rows of `columns` values each; `values` holds them row after row. Error 14
    // when the matrix holds rows of another width, error 3 for rows without values.
    void AppendRows(int columns, std::span<const double> values);
    // Removes every row; the width, the column choice and the line stay.
    void ClearRows();
    // Takes the last row off; error 15 when there is none.
    std::vector<double> TakeLastRow();

    // Columns count from 0 here; the user's column 1 is 0.
    int XColumn() const { return xColumn_; }
    int YColumn() const { return yColumn_; }
    void SetXColumn(int column) { xColumn_ = column; }
    void SetYColumn(int column) { yColumn_ = column; }
    // Error 17 unless the x column is one of the matrix's columns.
    void CheckXColumn() const;
    // Error 18 unless the y column is one of the matrix's columns and differs from x.
    void CheckYColumn() const;

    double Intercept() const { return intercept_; }
    double Slope() const { return slope_; }
    void SetLine(double intercept, double slope) {
        intercept_ = intercept;
        slope_ = slope;
    }
    const Text& Model() const { return model_; }

    void Store(CArchiveWriter& archive) const;
    // Reads the record written by Store. A damaged record leaves the matrix in its
    // initial state instead of failing the document: the data is lost, the rest is not.
    // Answers whether the record was read.
    bool Load(CArchiveReader& archive);

private:
    void Read(CArchiveReader& archive);

    std::vector<double> values_;
    size_t rows_ = 0;
    std::int32_t columns_ = 0;
    std::int32_t xColumn_ = 0;
    std::int32_t yColumn_ = 1;
    double intercept_ = 0.0;
    double slope_ = 0.0;
    Text model_;
};

}  // namespace tarsel

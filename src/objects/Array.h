// Vectors and matrices: one- and two-dimensional arrays of real numbers.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "objects/Archive.h"
#include "objects/Item.h"

namespace tarsel {

// Matrices typed as text hold 1 to 16 rows and columns (commands may make larger ones).
inline constexpr int kMaxTypedDimension = 16;

class CVector final : public CBaseStackObject {
public:
    static constexpr ClassId kClassId = ClassId::Vector;
    static const ClassRecord kRecord;
    static constexpr bool Admits(ClassId id) { return id == kClassId; }

    CVector() : CBaseStackObject(kClassId) {}
    // `size` zero elements.
    explicit CVector(int size);
    explicit CVector(std::vector<double> elements)
        : CBaseStackObject(kClassId), elements_(std::move(elements)) {}

    int Size() const { return static_cast<int>(elements_.size()); }
    std::span<const double> Elements() const { return elements_; }
    // Element `index` from 0; error 2 outside the vector.
    double At(int index) const;
    void Set(int index, double value);

    const ClassRecord& GetClassRecord() const override { return kRecord; }
    void Store(CArchiveWriter& archive) const override;
    void Load(CArchiveReader& archive, int schema) override;
    CItem Clone() const override;
    Text ToText(TextForm form) const override;
    bool IsEqual(const CBaseStackObject& other) const override;

private:
    std::vector<double> elements_;
};

class CMatrix final : public CBaseStackObject {
public:
    static constexpr ClassId kClassId = ClassId::Matrix;
    static const ClassRecord kRecord;
    static constexpr bool Admits(ClassId id) { return id == kClassId; }

    CMatrix() : CBaseStackObject(kClassId) {}
    // A rows × columns matrix of zeros.
    CMatrix(int rows, int columns);
    // Elements in row-major order; there must be rows × columns of them.
    CMatrix(int rows, int columns, std::vector<double> elements);

    int Rows() const { return rows_; }
    int Columns() const { return columns_; }
    std::span<const double> Elements() const { return elements_; }
    // Element at row `row`, column `column`, both from 0; error 2 outside the matrix.
    double At(int row, int column) const;
    void Set(int row, int column, double value);

    const ClassRecord& GetClassRecord() const override { return kRecord; }
    void Store(CArchiveWriter& archive) const override;
    void Load(CArchiveReader& archive, int schema) override;
    CItem Clone() const override;
    Text ToText(TextForm form) const override;
    bool IsEqual(const CBaseStackObject& other) const override;

private:
    size_t Offset(int row, int column) const;

    int rows_ = 0;
    int columns_ = 0;
    std::vector<double> elements_;
};

// Text from "[" to the matching "]" (which may be missing). Raises error 2 for an empty
// vector or more numbers than the counting pass found, error 3 when it found none.
CItem ParseVector(TextView text);

// Text from "[[" to the matching "]]". Raises error 2 for rows of unequal length, empty
// rows and misplaced brackets, error 3 for fewer than 1 or more than 16 rows or columns.
CItem ParseMatrix(TextView text);

}  // namespace tarsel

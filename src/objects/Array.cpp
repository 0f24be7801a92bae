/*
 * Vectors and matrices of doubles: parsing from text, text forms, equality and archive storage.
 * Parsing makes two passes over the text after the opening bracket, using the current locale's
 * decimal point and list separator. The first pass counts elements or measures rows and checks the
 * shape; then a fresh object of that size is made and ForEachNumber fills it in order. Matrix
 * elements are kept row by row in one flat vector, which Offset indexes with bounds checks, and
 * Store writes sizes and elements in the order Load reads them back.
 */
#include "objects/Array.h"

#include <algorithm>

#include "engine/Error.h"
#include "objects/Locale.h"
#include "objects/Real.h"

namespace tarsel {
namespace {

// The characters the array parsers work with: number characters mark the end of a
// number for the counting passes; token characters make up the numbers themselves.
struct ArraySyntax {
    char16_t decimalPoint;
    char16_t listSeparator;

    static ArraySyntax Current() {
        const LocaleCharacters& locale = GetLocaleCharacters();
        return {locale.decimalPoint, locale.listSeparator};
    }
    bool IsNumberCharacter(char16_t c) const {
        return (c >= u'0' && c <= u'9') || c == decimalPoint || c == u'+' || c == u'-';
    }
    bool IsTokenCharacter(char16_t c) const {
        return IsNumberCharacter(c) || c == u'e' || c == u'E';
    }
    bool IsSeparator(char16_t c) const { return c == u' ' || c == listSeparator; }
};

// Reads every number of `body` (the text after the opening "[") in order and hands it
// to `store`; brackets, separators and any other characters end a number.
template <class Store>
void ForEachNumber(TextView body, const ArraySyntax& syntax, Store store) {
    size_t start = 0;
    const auto flush = [&](size_t end) {
        // Consecutive non-token characters give empty spans, which are skipped, so "1  2" with two
        // blanks hands out two numbers.
        if (end > start)
            store(ParseRealValue(body.substr(start, end - start), syntax.decimalPoint));
    };
    for (size_t i = 0; i < body.size(); ++i) {
        if (!syntax.IsTokenCharacter(body[i])) {
            flush(i);
            start = i + 1;
        }
    }
    flush(body.size());
}

// Counting pass of a vector: a number ends where a separator, the closing bracket or
// the end of the text follows a number character.
int CountVectorElements(TextView body, const ArraySyntax& syntax) {
    // Starts as if right after "[", and the end of the text acts as "]". For 1 2 3], each blank
    // after a digit counts one and the bracket after 3 adds the last, giving 3. Both "[]" and "[
    // ]" throw invalid syntax.
    char16_t previous = u'[';
    int count = 0;
    for (size_t i = 0; i <= body.size(); ++i) {
        const char16_t c = i < body.size() ? body[i] : u']';
        if (c == u']') {
            if (syntax.IsNumberCharacter(previous)) return count + 1;
            if (syntax.IsSeparator(previous)) return count;
            if (previous == u'[') throw xCommand(kErrInvalidSyntax);
        } else if (syntax.IsSeparator(c)) {
            if (syntax.IsNumberCharacter(previous)) ++count;
            if (previous == u'[') continue;  // blanks right after "[" are not counted
        }
        previous = c;
    }
    return count;
}

struct MatrixShape {
    int rows = 0;
    int columns = 0;
};

// Structure pass of a matrix: each row's count of numbers, checked against the first.
MatrixShape MeasureMatrix(TextView body, const ArraySyntax& syntax) {
    // For [1 2][3 4]], the first row closes with 2 numbers and sets the column count, and the
    // second row must match. The final bracket outside a row returns 2 rows by 2 columns. A row
    // opened inside a row, an empty row or a row of another length throws invalid syntax.
    MatrixShape shape;
    bool inRow = false;
    int count = 0;
    char16_t previous = u'[';
    const auto closeRow = [&] {
        if (previous == u'[') throw xCommand(kErrInvalidSyntax);  // an empty row
        if (syntax.IsNumberCharacter(previous)) ++count;
        if (shape.rows == 0) {
            shape.columns = count;
        } else if (count != shape.columns) {
            throw xCommand(kErrInvalidSyntax);
        }
        ++shape.rows;
        inRow = false;
    };
    for (const char16_t c : body) {
        if (c == u'[') {
            if (inRow) throw xCommand(kErrInvalidSyntax);
            inRow = true;
            count = 0;
        } else if (c == u']') {
            if (!inRow) return shape;  // the bracket that closes the matrix
            closeRow();
        } else if (syntax.IsSeparator(c)) {
            if (syntax.IsNumberCharacter(previous)) ++count;
            // A blank right after a bracket keeps the bracket as the previous character, so blanks
            // between rows or after "[" are not counted.
            if (previous == u'[' || previous == u']') continue;
        }
        previous = c;
    }
    // A matrix left open at the end of the text is read as if it were closed.
    if (inRow) closeRow();
    return shape;
}

bool InTypedRange(int dimension) {
    return dimension >= 1 && dimension <= kMaxTypedDimension;
}

Text ElementsText(std::span<const double> elements, const NumberFormat& format, TextForm form) {
    Text text;
    for (size_t i = 0; i < elements.size(); ++i) {
        if (i > 0) text.push_back(u' ');
        text += FormatReal(elements[i], format, form);
    }
    return text;
}

bool SameElements(std::span<const double> a, std::span<const double> b) {
    // The four-iterator std::equal also returns false for different lengths. Elements compare with
    // ==, so a NaN never equals itself and 0 equals -0.
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

void WriteElements(CArchiveWriter& archive, std::span<const double> elements) {
    for (double element : elements) archive.WriteDouble(element);
}

std::vector<double> ReadElements(CArchiveReader& archive, std::uint64_t count) {
    // Each element takes eight bytes: a larger count is a damaged file, not an allocation.
    if (count > archive.Remaining() / 8) throw xArchive("an array is larger than the file");
    std::vector<double> elements(static_cast<size_t>(count));
    for (double& element : elements) element = archive.ReadDouble();
    return elements;
}

std::int32_t ReadDimension(CArchiveReader& archive) {
    const std::int32_t dimension = archive.ReadInt32();
    if (dimension < 0) throw xArchive("an array has a negative size");
    return dimension;
}

}  // namespace

// ---- vectors

const ClassRecord CVector::kRecord{"CVector", 1, false, &CreateEmpty<CVector>};

// The elements start at zero.
CVector::CVector(int size) : CBaseStackObject(kClassId), elements_(static_cast<size_t>(size)) {}

double CVector::At(int index) const {
    if (index < 0 || index >= Size()) throw xCommand(kErrInvalidSyntax);
    return elements_[static_cast<size_t>(index)];
}

void CVector::Set(int index, double value) {
    if (index < 0 || index >= Size()) throw xCommand(kErrInvalidSyntax);
    elements_[static_cast<size_t>(index)] = value;
}

void CVector::Store(CArchiveWriter& archive) const {
    archive.WriteInt32(Size());
    WriteElements(archive, elements_);
}

void CVector::Load(CArchiveReader& archive, int) {
    // The stored size is refused when negative, and in ReadElements when it is larger than the
    // bytes left allow.
    elements_ = ReadElements(archive, static_cast<std::uint64_t>(ReadDimension(archive)));
}

CItem CVector::Clone() const {
    return Make<CVector>(elements_);
}

Text CVector::ToText(TextForm form) const {
    return u"[" + ElementsText(elements_, CurrentNumberFormat(), ElementForm(form)) + u"]";
}

bool CVector::IsEqual(const CBaseStackObject& other) const {
    const auto* vector = As<CVector>(&other);
    return vector && SameElements(elements_, vector->elements_);
}

CItem ParseVector(TextView text) {
    const ArraySyntax syntax = ArraySyntax::Current();
    const TextView body = text.substr(1);
    const int count = CountVectorElements(body, syntax);
    // A zero count, when the first pass finds no number, is an invalid dimension. Numbers beyond
    // the count make Set throw invalid syntax: for [1 2]3 the count stops at 2 at the bracket, but
    // ForEachNumber still reads 3.
    if (count == 0) throw xCommand(kErrInvalidDimension);
    auto vector = Make<CVector>(count);
    auto* elements = static_cast<CVector*>(vector.MakeUnique());
    int next = 0;
    ForEachNumber(body, syntax, [&](double value) { elements->Set(next++, value); });
    return vector;
}

// ---- matrices

const ClassRecord CMatrix::kRecord{"CMatrix", 1, false, &CreateEmpty<CMatrix>};

CMatrix::CMatrix(int rows, int columns)
    : CBaseStackObject(kClassId),
      rows_(rows),
      columns_(columns),
      elements_(static_cast<size_t>(rows) * static_cast<size_t>(columns)) {}

CMatrix::CMatrix(int rows, int columns, std::vector<double> elements)
    : CBaseStackObject(kClassId), rows_(rows), columns_(columns), elements_(std::move(elements)) {}

size_t CMatrix::Offset(int row, int column) const {
    if (row < 0 || row >= rows_ || column < 0 || column >= columns_)
        throw xCommand(kErrInvalidSyntax);
    // Row-major: in a 2 by 3 matrix, row 1, column 2 is at 2 + 1 * 3 = 5.
    return static_cast<size_t>(column) + static_cast<size_t>(row) * static_cast<size_t>(columns_);
}

double CMatrix::At(int row, int column) const {
    return elements_[Offset(row, column)];
}

void CMatrix::Set(int row, int column, double value) {
    elements_[Offset(row, column)] = value;
}

void CMatrix::Store(CArchiveWriter& archive) const {
    archive.WriteInt32(rows_);
    archive.WriteInt32(columns_);
    WriteElements(archive, elements_);
}

void CMatrix::Load(CArchiveReader& archive, int) {
    rows_ = ReadDimension(archive);
    columns_ = ReadDimension(archive);
    // Nothing makes a matrix without rows or columns, and rows without columns would cost
    // the file nothing but every text of the matrix a pair of brackets each.
    if (rows_ == 0 || columns_ == 0) throw xArchive("a matrix has no rows or no columns");
    // Multiplied in 64 bits, so two dimensions up to 2^31-1 cannot overflow before the size check
    // in ReadElements.
    elements_ = ReadElements(
        archive, static_cast<std::uint64_t>(rows_) * static_cast<std::uint64_t>(columns_));
}

CItem CMatrix::Clone() const {
    return Make<CMatrix>(rows_, columns_, elements_);
}

Text CMatrix::ToText(TextForm form) const {
    const NumberFormat format = CurrentNumberFormat();
    const TextForm elementForm = ElementForm(form);
    const std::span<const double> elements = elements_;
    Text text = u"[";
    for (int row = 0; row < rows_; ++row) {
        // Only the display form breaks between rows; other forms write the rows back to back, as
        // [[1 2][3 4]].
        if (row > 0 && form == TextForm::Display) text += u" \n";
        const auto first = static_cast<size_t>(row) * static_cast<size_t>(columns_);
        text += u"[" +
                ElementsText(elements.subspan(first, static_cast<size_t>(columns_)), format,
                             elementForm) +
                u"]";
    }
    return text + u"]";
}

bool CMatrix::IsEqual(const CBaseStackObject& other) const {
    const auto* matrix = As<CMatrix>(&other);
    return matrix && matrix->rows_ == rows_ && matrix->columns_ == columns_ &&
           SameElements(elements_, matrix->elements_);
}

CItem ParseMatrix(TextView text) {
    const ArraySyntax syntax = ArraySyntax::Current();
    const TextView body = text.substr(1);
    const MatrixShape shape = MeasureMatrix(body, syntax);
    if (!InTypedRange(shape.rows) || !InTypedRange(shape.columns))
        throw xCommand(kErrInvalidDimension);
    auto matrix = Make<CMatrix>(shape.rows, shape.columns);
    auto* elements = static_cast<CMatrix*>(matrix.MakeUnique());
    int next = 0;
    ForEachNumber(body, syntax, [&](double value) {
        // Numbers fill the rows in order: with 3 columns, number index 4 goes to row 1, column 1.
        elements->Set(next / shape.columns, next % shape.columns, value);
        ++next;
    });
    return matrix;
}

}  // namespace tarsel

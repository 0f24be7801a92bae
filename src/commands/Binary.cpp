// Binary integer commands: arithmetic modulo 2^64, bit operations, shifts, rotations
// within the word size, conversions and the word size itself. Nothing here cuts a
// result to the word size; only the text and the rotations' carry bit use it.
#include <cstdint>

#include "commands/Families.h"
#include "commands/Whole.h"
#include "document/DocData.h"
#include "engine/Error.h"
#include "objects/Integer.h"
#include "objects/Real.h"

namespace tarsel {
namespace {

using Word = std::uint64_t;

CItem IntegerOf(Word value) {
    return Make<CInteger>(value);
}

template <Word (*F)(Word, Word)>
CItem Binary(const CInteger& a, const CInteger& b) {
    return IntegerOf(F(a.Value(), b.Value()));
}

template <Word (*F)(Word)>
CItem Unary(const CInteger& v) {
    return IntegerOf(F(v.Value()));
}

Word Add(Word a, Word b) {
    return a + b;
}
Word Subtract(Word a, Word b) {
    return a - b;
}
Word Multiply(Word a, Word b) {
    return a * b;
}
Word Divide(Word a, Word b) {
    if (b == 0) throw xCommand(kErrDivisionByZero);
    return a / b;
}
Word And(Word a, Word b) {
    return a & b;
}
Word Or(Word a, Word b) {
    return a | b;
}
Word Xor(Word a, Word b) {
    return a ^ b;
}
Word Negate(Word v) {
    return Word{0} - v;
}
Word Not(Word v) {
    return ~v;
}
Word ShiftLeft(Word v) {
    return v << 1;
}
Word ShiftLeftByte(Word v) {
    return v << 8;
}
Word ShiftRight(Word v) {
    return v >> 1;
}
Word ShiftRightByte(Word v) {
    return v >> 8;
}

int WordSize() {
    return CurrentDoc().GetWordSize();
}

// The bit leaving the top of the word comes in at bit 0; bits above the word move along.
Word RotateLeft(Word v) {
    return (v << 1) | ((v >> (WordSize() - 1)) & 1);
}

// Bit 0 comes in at the top of the word, ORed with whatever the shift moved there.
Word RotateRight(Word v) {
    return (v >> 1) | ((v & 1) << (WordSize() - 1));
}

template <Word (*Rotate)(Word)>
Word RotateByte(Word v) {
    for (int i = 0; i < 8; ++i) v = Rotate(v);
    return v;
}

CItem IntegerToReal(const CInteger& v) {
    return CItem::Real(static_cast<double>(v.Value()));
}

CItem RealToInteger(const CReal& x) {
    constexpr double kTwo63 = 9223372036854775808.0;
    const double value = x.Value();
    if (value >= kTwo63 && value < 2 * kTwo63)
        return IntegerOf((Word{1} << 63) + static_cast<Word>(value - kTwo63));
    if (value >= -kTwo63 && value < kTwo63)
        return IntegerOf(static_cast<Word>(static_cast<std::int64_t>(value)));
    throw xCommand(kErrInvalidOperation);  // out of range, or NaN
}

CItem RecallWordSize() {
    return CItem::Real(WordSize());
}

CItem StoreWordSize(const CReal& size) {
    const std::int32_t bits = ToInt32(size.Value());
    if (bits < 1 || bits > 64) throw xCommand(kErrBadArgumentValue);
    CurrentDoc().SetWordSize(bits);
    return {};
}

constexpr CommandImpl kCommands[] = {
    Def<&Binary<&Add>>("+"),
    Def<&Binary<&Subtract>>("-"),
    Def<&Binary<&Multiply>>("*"),
    Def<&Binary<&Divide>>("/"),
    Def<&Unary<&Negate>>("neg"),
    Def<&Binary<&And>>("and"),
    Def<&Binary<&Or>>("or"),
    Def<&Binary<&Xor>>("xor"),
    Def<&Unary<&Not>>("not"),
    Def<&Unary<&ShiftLeft>>("sl"),
    Def<&Unary<&ShiftLeftByte>>("slb"),
    Def<&Unary<&ShiftRight>>("sr"),
    Def<&Unary<&ShiftRightByte>>("srb"),
    Def<&Unary<&RotateLeft>>("rl"),
    Def<&Unary<&RotateByte<&RotateLeft>>>("rlb"),
    Def<&Unary<&RotateRight>>("rr"),
    Def<&Unary<&RotateByte<&RotateRight>>>("rrb"),
    Def<&IntegerToReal>("b->r"),
    Def<&RealToInteger>("r->b"),
    Def<&RecallWordSize>("rcws"),
    Def<&StoreWordSize>("stws"),
};

}  // namespace

std::span<const CommandImpl> BinaryCommands() {
    return kCommands;
}

}  // namespace tarsel

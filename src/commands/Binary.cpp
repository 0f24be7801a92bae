// Binary integer commands: arithmetic modulo 2^64, bit operations, shifts, rotations
// within the word size, conversions and the word size itself. Nothing here cuts a
// result to the word size; only the text and the rotations' carry bit use it.
#include <cstdint>
#include <functional>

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

// F is a function or a function object of the standard library.
template <auto F>
CItem Binary(const CInteger& a, const CInteger& b) {
    return IntegerOf(F(a.Value(), b.Value()));
}

template <auto F>
CItem Unary(const CInteger& v) {
    return IntegerOf(F(v.Value()));
}

Word Divide(Word a, Word b) {
    if (b == 0) throw xCommand(kErrDivisionByZero);
    return a / b;
}

template <int Bits>
Word ShiftLeft(Word v) {
    return v << Bits;
}

template <int Bits>
Word ShiftRight(Word v) {
    return v >> Bits;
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
    Def<&Binary<std::plus<Word>{}>>("+"),
    Def<&Binary<std::minus<Word>{}>>("-"),
    Def<&Binary<std::multiplies<Word>{}>>("*"),
    Def<&Binary<&Divide>>("/"),
    Def<&Unary<std::negate<Word>{}>>("neg"),  // unsigned: 2^64 - v
    Def<&Binary<std::bit_and<Word>{}>>("and"),
    Def<&Binary<std::bit_or<Word>{}>>("or"),
    Def<&Binary<std::bit_xor<Word>{}>>("xor"),
    Def<&Unary<std::bit_not<Word>{}>>("not"),
    Def<&Unary<&ShiftLeft<1>>>("sl"),
    Def<&Unary<&ShiftLeft<8>>>("slb"),
    Def<&Unary<&ShiftRight<1>>>("sr"),
    Def<&Unary<&ShiftRight<8>>>("srb"),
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

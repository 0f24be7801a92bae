/*
 * Turns entry-line text into objects. SplitObjects walks the text once, tracking whether it is
 * inside a program (<< >>), brackets, braces or a quoted construct, and hands each finished piece
 * to that class's parser. Plain pieces between blanks or list separators go to ParseToken, which
 * picks a parser by the first character or chooses between number and name.
 */
#include "parser/Parser.h"

#include "engine/Error.h"
#include "objects/Array.h"
#include "objects/Complex.h"
#include "objects/Integer.h"
#include "objects/Locale.h"
#include "objects/ObjectList.h"
#include "objects/Real.h"
#include "objects/Strings.h"
#include "programs/Program.h"
#include "units/RealUnit.h"

namespace tarsel {
namespace {

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Nesting of lists and programs inside each other while parsing.
thread_local int g_parseDepth = 0;

struct QuotedConstruct {
    char16_t opener;
    char16_t closer;
    CItem (*parse)(TextView);
};

constexpr QuotedConstruct kQuotedConstructs[] = {
    {u'"', u'"', &ParseString},
    {u'\'', u'\'', &ParseName},
    {u'(', u')', &ParseComplex},
    {u':', u':', &ParseTag},
};

const QuotedConstruct* QuotedOpenedBy(char16_t c) {
    for (const QuotedConstruct& quoted : kQuotedConstructs)
        if (quoted.opener == c) return &quoted;
    return nullptr;
}

// Decides between number and name for a piece no opener claimed; the piece must not be empty. "12"
// and "-5" are numbers; "X", "+", "AB" and "-A" are names; "*5" counts as a number.
bool IsNumberPiece(TextView piece, char16_t point) {
    const char16_t c1 = piece.front();
    if (piece.size() == 1) return !(IsLetter(c1) || IsNameSpecial(c1) || IsOperatorCharacter(c1));
    const char16_t c2 = piece[1];
    if (!IsLetter(c1) && !IsNameSpecial(c1)) return true;
    if (!IsNameCharacter(c2)) return true;
    return c1 == u'-' && (IsDigit(c2) || c2 == point);
}

}  // namespace

CItem ParseToken(TextView piece) {
    piece = TrimWhiteSpace(piece);
    if (piece.empty()) return {};
    const char16_t first = piece.front();
    if (piece.size() >= 2 && piece.starts_with(u"<<")) return ParseProgram(piece);
    switch (first) {
        case u'#':
            return ParseInteger(piece);
        case u'\'':
            return ParseName(piece);
        case u'"':
            return ParseString(piece);
        case u'[':
            return piece.find(u'[', 1) != TextView::npos ? ParseMatrix(piece) : ParseVector(piece);
        case u'{':
            return ParseList(piece);
        case u'(':
            return ParseComplex(piece);
        case u':':
            return ParseTag(piece);
        default:
            break;
    }
    // Any underscore makes a value with a unit, as in 5_m.
    if (piece.find(u'_') != TextView::npos) return ParseRealUnit(piece);
    const char16_t point = GetLocaleCharacters().decimalPoint;
    if (!IsNumberPiece(piece, point)) return ParseName(piece);
    // A piece judged a number that does not start like one gives an empty handle, as "*5" does.
    if (IsDigit(first) || first == point || first == u'-' || first == u'+') return ParseReal(piece);
    return {};
}

void SplitObjects(TextView text, CItemList& out) {
    NestingGuard guard(g_parseDepth);
    const char16_t listSeparator = GetLocaleCharacters().listSeparator;
    // Every piece is a run of the text: [start, i] once character i is taken in.
    size_t start = 0;
    CItem pending;
    // Twice the number of open programs, plus one while a '<' waits to see whether a second '<'
    // follows; a lone '<' at the top level falls back to 0.
    int programDepth = 0;
    bool closing = false;
    int bracketDepth = 0;
    bool matrix = false;
    int braceDepth = 0;
    // A quoted construct (name, string, complex number, tag label) runs to its closer.
    char16_t closer = 0;
    CItem (*closedParse)(TextView) = nullptr;

    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // Ends the piece before character i with `parse`; the next piece starts at `next`.
        const auto finishBefore = [&](CItem (*parse)(TextView), size_t next) {
            pending = parse(text.substr(start, i - start));
            start = next;
        };
        // Ends the piece with character i in it.
        const auto finishWith = [&](CItem (*parse)(TextView)) {
            pending = parse(text.substr(start, i + 1 - start));
            start = i + 1;
        };
        if (programDepth % 2 == 1) {
            programDepth += c == u'<' ? 1 : -1;
            if (c == u' ' && programDepth == 0) finishBefore(&ParseToken, i + 1);
        } else if (closing) {
            closing = false;
            if (c == u'>') programDepth -= 2;
            if (programDepth == 0) finishWith(&ParseProgram);
        } else if (programDepth != 0) {
            if (c == u'<') {
                if (++programDepth > 2 * kMaxNesting) throw xCommand(kErrInternal);
            } else if (c == u'>') {
                closing = true;
            }
        } else if (bracketDepth != 0) {
            if (c == u'[') {
                // A second '[' makes the piece a matrix; it is parsed once the depth returns to 0.
                if (++bracketDepth == 2) matrix = true;
            } else if (c == u']') {
                --bracketDepth;
            }
            if (bracketDepth == 0) {
                finishWith(matrix ? &ParseMatrix : &ParseVector);
                matrix = false;
            }
        } else if (braceDepth != 0) {
            // Refusing absurd nesting here keeps the cost of such a line linear.
            if (c == u'{' && ++braceDepth > kMaxNesting) throw xCommand(kErrInternal);
            if (c == u'}' && --braceDepth == 0) finishWith(&ParseList);
        } else if (closer != 0) {
            if (c == closer) {
                finishWith(closedParse);
                closer = 0;
            }
        } else if (c == u' ' || c == listSeparator) {
            finishBefore(&ParseToken, i + 1);
        } else if (const QuotedConstruct* quoted = QuotedOpenedBy(c)) {
            finishBefore(&ParseToken, i);
            closer = quoted->closer;
            closedParse = quoted->parse;
        } else if (c == u'<' || c == u'[' || c == u'{') {
            finishBefore(&ParseToken, i);
            (c == u'<' ? programDepth : c == u'[' ? bracketDepth : braceDepth) = 1;
        }
        if (pending) out.Append(std::move(pending));
        pending.Reset();
    }
    // Whatever follows the last boundary, an unclosed construct included, goes to ParseToken: 'AB
    // reaches ParseName, which accepts it without the closing quote.
    if (CItem last = ParseToken(text.substr(start))) out.Append(std::move(last));
}

void ParseObjects(TextView text, CItemList& out) {
    SplitObjects(text, out);
    AssembleStructures(out);
}

}  // namespace tarsel

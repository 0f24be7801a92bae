/*
 * Sorts the entry line's text by its characters alone, without parsing it. The two entry tests
 * check each character against a set of allowed characters, and IsEnteredBeforeCommand joins them
 * using the locale's decimal point. WordAt cuts out the blank-delimited word around a caret.
 */
#include "ui/EntryText.h"

#include <algorithm>

#include "objects/Locale.h"

namespace tarsel::ui {
namespace {

bool IsAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

}  // namespace

bool IsNumericEntry(const QString& text, QChar decimalSeparator) {
    if (text.isEmpty()) return false;
    // A lone "-" or "+" is not a number being typed, so that key can still act as an operator; "5"
    // passes. Longer texts such as "2.5e-3" pass on their characters alone.
    if (text.size() == 1) return IsAsciiDigit(text[0]);
    const auto isStart = [&](QChar c) {
        return IsAsciiDigit(c) || c == decimalSeparator || c == u'-' || c == u'+';
    };
    if (!isStart(text[0])) return false;
    for (qsizetype i = 1; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!isStart(c) && c != u'e' && c != u'E' && c != u' ') return false;
    }
    return true;
}

bool IsIntegerEntry(const QString& text) {
    // A lone "#" fails because of the length test. Case is folded, so "#1Fh" passes.
    if (text.size() < 2 || text[0] != u'#') return false;
    for (qsizetype i = 1; i < text.size(); ++i) {
        const QChar c = text[i].toLower();
        if (!IsAsciiDigit(c) && !(c >= u'a' && c <= u'f') && c != u'h' && c != u'o') return false;
    }
    return true;
}

bool IsEnteredBeforeCommand(const QString& text) {
    return IsNumericEntry(text, DecimalSeparator()) || IsIntegerEntry(text);
}

QChar DecimalSeparator() {
    return QChar(GetLocaleCharacters().decimalPoint);
}

QString WordAt(const QString& text, int caret) {
    // A caret outside the text is clamped to its ends. For example, with "'x' +" and caret 1, the
    // scan gives the span "'x'", and stripping the clinging quotes leaves "x".
    caret = std::clamp(caret, 0, static_cast<int>(text.size()));
    int begin = caret;
    while (begin > 0 && !text[begin - 1].isSpace()) --begin;
    int end = caret;
    while (end < text.size() && !text[end].isSpace()) ++end;
    static const QString kClinging = QStringLiteral("{}[]()'\"\u00ab\u00bb:,;");
    while (begin < end && kClinging.contains(text[begin])) ++begin;
    while (end > begin && kClinging.contains(text[end - 1])) --end;
    return text.mid(begin, end - begin);
}

}  // namespace tarsel::ui

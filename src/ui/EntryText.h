// Tests on the entry line's text that decide whether an operator key enters it first.
#pragma once

#include <QString>

namespace tarsel::ui {

// A number being typed: a first character that is a digit, the decimal separator, "-" or
// "+", then only those, "e", "E" and blanks. One character counts only when it is a digit.
bool IsNumericEntry(const QString& text, QChar decimalSeparator);
// A binary integer being typed: "#", then digits, letters a to f in either case, "h", "o".
bool IsIntegerEntry(const QString& text);
// Either of the two, with the user's decimal separator: the entry is run before an
// operator or a command.
bool IsEnteredBeforeCommand(const QString& text);

// The word around `caret`: the run of characters up to the blanks on either side, without
// the brackets, quotes and delimiters that may cling to it ("{sqrt}" gives "sqrt").
QString WordAt(const QString& text, int caret);

// The user's decimal separator, as the calculator reads and writes numbers.
QChar DecimalSeparator();

}  // namespace tarsel::ui

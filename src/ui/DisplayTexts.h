// Display lines of stack objects for the stack display. Only the levels a page shows are
// ever asked for; texts that take long to make are kept while the display modes stay.
#pragma once

#include <QStringList>
#include <unordered_map>

#include "objects/Item.h"

namespace tarsel::ui {

// No screen shows more of a line, nor scrolls through more lines of one object.
inline constexpr qsizetype kMaxLineLength = 2000;
inline constexpr qsizetype kMaxLines = 2000;

// The display form of `item` split into its lines, each line and the number of lines cut
// to what can be shown ("…" marks what was cut).
QStringList DisplayLines(const CItem& item);

class DisplayTexts {
public:
    // Before the texts of a page, on the calculation thread: forgets what the current
    // document's modes now show differently, and the texts of objects that only this
    // still holds, so that a large object the user dropped does not stay for its text.
    void BeginPage();
    QStringList Lines(const CItem& item);

private:
    struct Entry {
        CItem object;  // keeps the address from being reused while remembered
        QStringList lines;
    };
    std::unordered_map<const CBaseStackObject*, Entry> remembered_;
    QString modes_;  // the modes the remembered texts were made in
};

}  // namespace tarsel::ui

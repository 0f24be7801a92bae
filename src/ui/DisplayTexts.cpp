/*
 * Builds the display lines of stack objects and keeps the long ones per object. DisplayLines
 * splits and cuts an object's display text; DisplayTexts::Lines answers from remembered_ by object
 * address or builds and maybe stores, and BeginPage must run before each page so that no entry
 * outlives a change of modes.
 */
#include "ui/DisplayTexts.h"

#include "document/DocData.h"
#include "ui/QtText.h"

namespace tarsel::ui {
namespace {

// Short texts are cheaper to make again than to remember.
constexpr qsizetype kRememberedLength = 256;
// When more than this many are stored, the next BeginPage clears them all.
constexpr size_t kRememberedObjects = 256;

QString Cut(QString line) {
    // Example: a 2500-character line keeps 1999 characters plus "…", 2000 in all.
    if (line.size() > kMaxLineLength) {
        line.truncate(kMaxLineLength - 1);
        line += QChar(0x2026);
    }
    return line;
}

// Everything that changes how an object is displayed.
QString DisplayModes() {
    const CDocData& doc = CurrentDoc();
    // All modes joined into one string; any difference from modes_ empties the cache.
    return QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
        .arg(static_cast<int>(doc.GetDisplayMode()))
        .arg(doc.GetDigits())
        .arg(static_cast<int>(doc.GetBase()))
        .arg(doc.GetWordSize())
        .arg(static_cast<int>(doc.GetAngleMode()))
        .arg(static_cast<int>(doc.GetCoordinateMode()))
        .arg(doc.GetThousandsSeparator());
}

}  // namespace

QStringList DisplayLines(const CItem& item) {
    QStringList lines;
    if (!item) return lines;
    const Text text = item->ToText(TextForm::Display);
    TextView rest = text;
    while (true) {
        const size_t end = rest.find(u'\n');
        // With 1999 lines taken and more text after a newline, the 2000th line is "…" alone. A
        // text ending in a newline gives a last empty line.
        if (lines.size() == kMaxLines - 1 && end != TextView::npos) {
            lines.push_back(QString(QChar(0x2026)));
            break;
        }
        lines.push_back(Cut(ToQString(rest.substr(0, end))));
        if (end == TextView::npos) break;
        rest.remove_prefix(end + 1);
    }
    return lines;
}

void DisplayTexts::BeginPage() {
    const QString modes = DisplayModes();
    if (modes != modes_ || remembered_.size() > kRememberedObjects) {
        remembered_.clear();
        modes_ = modes;
    }
    std::erase_if(remembered_,
                  [](const auto& entry) { return entry.second.object->RefCount() == 1; });
}

QStringList DisplayTexts::Lines(const CItem& item) {
    if (const auto found = remembered_.find(item.Get()); found != remembered_.end())
        return found->second.lines;
    QStringList lines = DisplayLines(item);
    qsizetype length = 0;
    for (const QString& line : lines) length += line.size();
    // Only texts over 256 characters in all are kept: three lines of 100 give 300 and are stored.
    if (length > kRememberedLength) remembered_.emplace(item.Get(), Entry{item, lines});
    return lines;
}

}  // namespace tarsel::ui

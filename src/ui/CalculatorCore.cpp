/*
 * Holds the one document for the calculation thread: it runs entry lines, undoes and redoes, and
 * turns the document's stack and modes into ViewState and LevelPage values for the window. Each
 * NewState raises the generation counter and each Levels stamps its page with the current value,
 * so a page can be matched to the state it belongs to. texts_ renders the display lines of every
 * level on a page.
 */
#include "ui/CalculatorCore.h"

#include <algorithm>

#include "engine/Error.h"
#include "engine/Execute.h"
#include "engine/StringTable.h"
#include "objects/Strings.h"
#include "ui/QtText.h"

namespace tarsel::ui {
namespace {

QString StatusText(const CDocData& doc) {
    // A last error number of 0 means no error, so the idle prompt shows; otherwise the line gives
    // the error's number and name.
    if (doc.GetLastErrorNumber() == 0) return ToQString(GetString(kTextIdlePrompt));
    return ToQString(ErrorLine(doc.GetLastErrorNumber(), doc.GetLastErrorName()));
}

}  // namespace

CalculatorCore::CalculatorCore(std::function<bool()> stopped, bool thousandsSeparator)
    : stopped_(std::move(stopped)) {
    document_.NewDocument(thousandsSeparator);
}

bool CalculatorCore::ExecuteText(const QString& text) {
    ExecuteLine(ToText(text));
    document_.SetModified();
    // Success is read back from the document's last error number, not from ExecuteLine itself.
    return document_.Data().GetLastErrorNumber() == 0;
}

void CalculatorCore::Undo() {
    // With no history to step through, nothing changes and the document is not marked modified.
    if (!CanUndo()) return;
    tarsel::Undo();
    document_.SetModified();
}

void CalculatorCore::Redo() {
    if (!CanRedo()) return;
    tarsel::Redo();
    document_.SetModified();
}

ViewState CalculatorCore::NewState(int pageLevels) {
    const CDocData& doc = document_.Data();
    ViewState state;
    // The generation is raised before use, so the first state has generation 1.
    state.generation = ++generation_;
    state.depth = static_cast<qint64>(doc.Depth());
    // This page is fetched after the generation is set, so it carries the same number as the
    // state.
    state.page = Levels(1, pageLevels);
    state.status = StatusText(doc);
    state.failed = doc.GetLastErrorNumber() != 0;
    state.displayMode = static_cast<int>(doc.GetDisplayMode());
    state.base = static_cast<int>(doc.GetBase());
    state.angleMode = static_cast<int>(doc.GetAngleMode());
    state.coordinateMode = static_cast<int>(doc.GetCoordinateMode());
    state.path = FromPath(document_.PathName());
    state.modified = document_.IsModified();
    state.canUndo = CanUndo();
    state.canRedo = CanRedo();
    state.variableCount = static_cast<qint64>(doc.GlobalVariables().Count());
    return state;
}

LevelPage CalculatorCore::Levels(qint64 first, int count) {
    const CDocData& doc = document_.Data();
    LevelPage page;
    page.generation = generation_;
    page.first = first;
    // The last level is clipped to the stack depth: first 1, count 8 and depth 3 give levels 1 to
    // 3, and a depth of 0 gives an empty page.
    const qint64 last = std::min<qint64>(static_cast<qint64>(doc.Depth()), first + count - 1);
    texts_.BeginPage();
    for (qint64 level = first; level <= last; ++level)
        page.levels.push_back(texts_.Lines(doc.Level(static_cast<size_t>(level))));
    return page;
}

QStringList CalculatorCore::VariableNames() const {
    QStringList names;
    for (const CItem& variable : document_.Data().GlobalVariables())
        if (const auto* name = As<CName>(variable)) names.push_back(ToQString(name->GetText()));
    return names;
}

}  // namespace tarsel::ui

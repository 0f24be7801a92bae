// The calculator as the calculation thread holds it: the one document and what the window
// asks of it. Everything here runs on that thread only.
#pragma once

#include <QStringList>
#include <functional>

#include "document/TarselDoc.h"
#include "ui/DisplayTexts.h"
#include "ui/ViewState.h"

namespace tarsel::ui {

class CalculatorCore {
public:
    // A new document; `stopped` tells whether the running job has been asked to stop.
    explicit CalculatorCore(std::function<bool()> stopped = {}, bool thousandsSeparator = false);

    CTarselDoc& Document() { return document_; }
    bool Stopped() const { return stopped_ && stopped_(); }

    // One entry line as the view runs it: the line, then the document marked modified
    // whether it succeeded or not. Answers whether it succeeded.
    bool ExecuteText(const QString& text);

    // One level back or forward in the undo history; the document counts as modified.
    void Undo();
    void Redo();

    // The state after a job that may have changed anything: a new stack generation, and
    // the display lines of levels 1 to `pageLevels`.
    ViewState NewState(int pageLevels);
    // Display lines of up to `count` levels from level `first` of the current stack.
    LevelPage Levels(qint64 first, int count);
    QStringList VariableNames() const;

private:
    std::function<bool()> stopped_;
    CTarselDoc document_;
    DisplayTexts texts_;
    quint64 generation_ = 0;
};

}  // namespace tarsel::ui

// What the window shows of the calculator, made on the calculation thread as plain texts:
// objects of the calculator never leave that thread.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tarsel::ui {

// Display lines of consecutive stack levels, starting with level `first` (1 = top).
struct LevelPage {
    quint64 generation = 0;  // the stack the texts were taken from
    qint64 first = 1;
    QList<QStringList> levels;
};

struct ViewState {
    quint64 generation = 0;  // changes whenever the stack may have changed
    qint64 depth = 0;
    LevelPage page;       // from level 1, as far as a page of the display goes
    QString status;       // the error line of the last entry, or the idle prompt
    bool failed = false;  // the last entry ended with an error
    int displayMode = 0;  // the four modes, each its position in its selector
    int base = 3;
    int angleMode = 2;
    int coordinateMode = 0;
    QString path;  // the document's file; empty while untitled
    bool modified = false;
    bool canUndo = false;
    bool canRedo = false;
    qint64 variableCount = 0;
};

}  // namespace tarsel::ui

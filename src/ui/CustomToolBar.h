// The custom tool bar ("Custom Key Pad"): text buttons the user composes, each running a
// command or typing a text into the entry line, grouped by separators.
#pragma once

#include <QToolBar>
#include <functional>

#include "ui/CustomTool.h"

namespace tarsel::ui {

// The command number of custom tool button `position`: that of the built-in command it
// names (ignoring case) for a command button, else 500 + its position; none (-1) for a
// separator.
int CustomToolNumber(const CCustomTool& tool, int position);
// Adds `tools` in order to `widget`, the bar or the Tools menu's list: a separator for a
// separator, else an action with the tool's label, its command number as data, its
// status-line prompt and tool tip, which calls `pressed` when triggered.
void AddCustomTools(QWidget& widget, const CustomToolList& tools,
                    const std::function<void(const CCustomTool&, int number)>& pressed);

// The buttons of a tool bar: framed, or flat (framed only under the pointer); never
// taking the keyboard focus from the entry line.
void SetToolButtonStyle(QToolBar& bar, bool flat);

class CCustomToolBar : public QToolBar {
    Q_OBJECT

public:
    explicit CCustomToolBar(QWidget* parent = nullptr);

    // Replaces the buttons by those of `tools`, in order.
    void Rebuild(const CustomToolList& tools);
    void SetFlat(bool flat);

signals:
    // A button was pressed: the tool and its command number.
    void toolPressed(const tarsel::ui::CCustomTool& tool, int number);

private:
    bool flat_ = false;
};

}  // namespace tarsel::ui

// The custom tool bar ("Custom Key Pad"): text buttons the user composes, each running a
// command or typing a text into the entry line, grouped by separators.
#pragma once

#include <QToolBar>

#include "ui/CustomTool.h"

namespace tarsel::ui {

// The command number of custom tool button `position`: that of the built-in command it
// names (ignoring case) for a command button, else 500 + its position; none (-1) for a
// separator.
int CustomToolNumber(const CCustomTool& tool, int position);
// Status-line prompt and tool tip of a custom tool button.
QString CustomToolPrompt(const CCustomTool& tool, int number);
QString CustomToolTip(const CCustomTool& tool, int number);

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

// One button of the custom tool bar, as the settings store keeps it.
#pragma once

#include <QList>
#include <QString>

namespace tarsel::ui {

enum CustomToolType : int { kToolCommand = 0, kToolSeparator = 1, kToolText = 2 };

struct CCustomTool {
    QString text;  // the command to run or the text to insert; never shown for a separator
    int type = kToolCommand;

    friend bool operator==(const CCustomTool&, const CCustomTool&) = default;
};

using CustomToolList = QList<CCustomTool>;

}  // namespace tarsel::ui

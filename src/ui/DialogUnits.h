// Dialog sizes given in dialog units: a quarter of the average character width across,
// an eighth of the character height down, so dialogs grow with the font.
#pragma once

#include <QFontMetrics>
#include <QSize>
#include <QWidget>

namespace tarsel::ui {

inline QSize DialogUnits(const QWidget& widget, int across, int down) {
    const QFontMetrics metrics(widget.font());
    return {across * metrics.averageCharWidth() / 4, down * metrics.height() / 8};
}

}  // namespace tarsel::ui

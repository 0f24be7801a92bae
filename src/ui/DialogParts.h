// What the program's small dialogs share: sizes in dialog units, and their layout.
#pragma once

#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QSize>
#include <optional>

namespace tarsel::ui {

// A size given in dialog units: a quarter of the average character width across, an eighth
// of the character height down, so that dialogs grow with the font.
inline QSize DialogUnits(const QWidget& widget, int across, int down) {
    const QFontMetrics metrics(widget.font());
    return {across * metrics.averageCharWidth() / 4, down * metrics.height() / 8};
}

// Lays `dialog` out from the top: the prompt (a plain-text label named "Prompt" that
// leads to `field`) when there is one, `field`, then `buttons`, with OK the default
// button accepting and Cancel rejecting.
void LayOutDialog(QDialog& dialog, const std::optional<QString>& prompt, QWidget* field,
                  QDialogButtonBox::StandardButtons buttons);

}  // namespace tarsel::ui

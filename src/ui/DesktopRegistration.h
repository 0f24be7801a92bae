// Registration with the user's desktop, by the freedesktop.org conventions: the desktop
// entry, the document type "Tarsel Document" for .TRS files and the icons, under the
// user's data folder ($XDG_DATA_HOME, ~/.local/share when unset). The entry starts the
// program that registers. Qt Core only, so that it needs no display.
#pragma once

#include <QString>

namespace tarsel::ui {

struct RegistrationResult {
    bool ok = false;
    QString message;  // one line for the user: what was done, or what went wrong
};

RegistrationResult RegisterDesktopIntegration();
// Removes exactly what registering wrote; other programs' files stay.
RegistrationResult UnregisterDesktopIntegration();

// PROGRAM as an argument of a desktop entry's Exec value: quoted where the entry format
// asks for it, "%" doubled, and the value's own escapes applied.
QString DesktopExecArgument(const QString& program);

}  // namespace tarsel::ui

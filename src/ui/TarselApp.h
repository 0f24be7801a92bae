// The program's start: the locale's number characters, the command line, the settings
// store, the unit table, then the main window with the named or a new document.
#pragma once

#include <QApplication>

namespace tarsel::ui {

// The application object. Under the memory budget a runaway line on the calculation
// thread can take the last of the process's address space for a moment, until it fails
// and gives memory back; an allocation of the window's that fails in that moment costs
// the event that needed it, never the window and the user's work.
class CTarselApp : public QApplication {
public:
    CTarselApp(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

int RunApplication(int argc, char** argv);

}  // namespace tarsel::ui

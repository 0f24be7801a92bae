// The program's start: the locale's number characters, the command line, the settings
// store, the unit table, then the main window with the named or a new document.
#pragma once

namespace tarsel::ui {

int RunApplication(int argc, char** argv);

}  // namespace tarsel::ui

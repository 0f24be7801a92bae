// The window's command line: a document to open and the switches "ini", "RegServer" and
// "UnregServer", written with "/" or "-" in front and in any case.
#pragma once

#include <QString>
#include <QStringList>

namespace tarsel::ui {

struct CTRSCommandLineInfo {
    bool useRegistry = true;  // false with "ini": the settings live in an INI file
    bool registerServer = false;
    bool unregisterServer = false;
    bool help = false;
    QString fileName;
    QString error;  // what is wrong with the command line; empty when nothing is
};

// Parses the arguments after the program's name (Qt's own options already taken out).
CTRSCommandLineInfo ParseCommandLine(const QStringList& arguments);
QString HelpText();

}  // namespace tarsel::ui

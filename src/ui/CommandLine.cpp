/*
 * Turns the program's arguments into a CTRSCommandLineInfo and supplies the usage text. Each
 * argument is tried in turn against the switches and otherwise taken as the one document path.
 * Parsing never stops early: flags set before or after a bad argument stay set, and a later
 * problem overwrites an earlier message, so `error` holds the last one found.
 */
#include "ui/CommandLine.h"

namespace tarsel::ui {
namespace {

// Compares without regard to case, so "-INI", "/ini" and "--Ini" all match "ini".
bool Is(const QString& name, const char* switchName) {
    return name.compare(QLatin1String(switchName), Qt::CaseInsensitive) == 0;
}

}  // namespace

CTRSCommandLineInfo ParseCommandLine(const QStringList& arguments) {
    CTRSCommandLineInfo info;
    for (const QString& argument : arguments) {
        const bool dash = argument.startsWith(u'-');
        const bool slash = argument.startsWith(u'/');
        // Two leading dashes are stripped together, any other first character alone: "--help" and
        // "/help" both give "help". For a plain argument the name is computed but never used,
        // because every switch test needs a dash or a slash.
        const QString name =
            dash && argument.startsWith(QStringLiteral("--")) ? argument.mid(2) : argument.mid(1);
        if ((dash || slash) && Is(name, "ini")) {
            info.useRegistry = false;
        } else if ((dash || slash) && Is(name, "RegServer")) {
            info.registerServer = true;
        } else if ((dash || slash) && Is(name, "UnregServer")) {
            info.unregisterServer = true;
        } else if (dash && (Is(name, "help") || Is(name, "h"))) {
            info.help = true;
        } else if (dash && argument.size() > 1) {
            info.error = QStringLiteral("unknown option '%1'").arg(argument);
        } else if (!info.fileName.isEmpty()) {
            // A path that begins with "/" is a file, not a switch.
            info.error =
                QStringLiteral("only one document can be opened, not also '%1'").arg(argument);
        } else {
            info.fileName = argument;
        }
    }
    return info;
}

// One fixed usage text, shown for the help switch; it is not translated.
QString HelpText() {
    return QStringLiteral(
        "Usage: tarsel [-ini] [FILE.TRS]\n"
        "       tarsel -RegServer | -UnregServer\n"
        "The Tarsel calculator in a window: an RPN calculator of typed objects.\n"
        "\n"
        "  FILE.TRS      the document to open; one that does not exist gives a new,\n"
        "                untitled document\n"
        "  -ini, /ini    keep the settings in $XDG_CONFIG_HOME/Tarsel.ini instead of\n"
        "                $XDG_CONFIG_HOME/Quenby/Tarsel.conf (~/.config when unset)\n"
        "  -RegServer    register this program with the desktop for the current user\n"
        "                (its menu entry, the \"Tarsel Document\" type for *.TRS files\n"
        "                and the icons, in $XDG_DATA_HOME, ~/.local/share when unset;\n"
        "                the default for that type too when none is set) and exit\n"
        "  -UnregServer  remove what -RegServer wrote and exit\n"
        "  --help        show this help and exit\n"
        "\n"
        "Qt's own options, such as -platform or -style, are understood as well.\n"
        "Type an entry line and press Enter; Ctrl+Break or the Stop button in the status\n"
        "line stops a long calculation. SIGTERM, SIGINT and SIGHUP end the window without\n"
        "a question: a running line is stopped, AutoSave saves a titled document (other\n"
        "unsaved changes are not kept) and the layout is kept; a second signal ends it at\n"
        "once. tarsel-cli is the same calculator in a terminal.\n");
}

}  // namespace tarsel::ui

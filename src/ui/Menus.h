// The menu bar: the fixed commands with their texts, shortcuts, pictures, prompts and tool
// tips, and the menus built at run time from the command table, the variables, the unit
// table and the custom tools.
#pragma once

#include <QHash>
#include <QObject>
#include <functional>

#include "ui/CustomTool.h"

class QAction;
class QMenu;
class QWidget;

namespace tarsel::ui {

// Command numbers of the fixed menu items and accelerators.
enum FixedCommand : int {
    kFileNew = 57600,
    kFileOpen = 57601,
    kFileSave = 57603,
    kFileSaveAs = 57604,
    kFileImport = 32920,
    kFileExport = 32921,
    kFileImportHp48 = 32941,
    kFileExportHp48 = 32940,
    kFileRecent = 57616,  // and the next three
    kFileExit = 57665,
    kEditUndo = 57643,
    kEditRedo = 57644,
    kEditCut = 57635,
    kEditCopy = 57634,
    kEditPaste = 57637,
    kEditFirstItem = 108,
    kViewToolBar = 59392,
    kViewKeyPad = 32790,
    kViewCustomToolBar = 32815,
    kViewModeSelectors = 32919,
    kViewStatusBar = 59393,
    kViewOptions = 32814,
    kHelpTopics = 57667,
    kHelpWhatsThis = 57669,
    kHelpAbout = 57664,
    kHelp = 57670,  // F1: the entry of the command at the caret, or the help topics
    kMinimize = 32817,
    kStop = 32950,
};

// The actions of the fixed command numbers, made once for the main window.
class CommandActions : public QObject {
public:
    explicit CommandActions(QWidget* window);
    QAction* operator[](int number) const { return actions_.value(number); }

private:
    QHash<int, QAction*> actions_;
};

// `text` as a menu or button label shows it: "&" doubled, so that it marks no access key.
QString EscapeAmpersands(QString text);

// Status-line prompt and tool tip of a command number: the first and second lines of its
// string-table text.
QString CommandPrompt(int number);
QString CommandToolTip(int number);

// The menu bar of `window` in the order of its menus. `recent` is the File menu's place
// for the recent files; the three dynamic Tools submenus are handed back.
struct MenuBar {
    QMenu* file = nullptr;
    QAction* recentFiles = nullptr;  // the separator in front of the recent-file list
    QMenu* tools = nullptr;
    QMenu* variables = nullptr;
    QMenu* units = nullptr;
    QMenu* customTools = nullptr;
};
MenuBar BuildMenuBar(QWidget* window, const CommandActions& actions,
                     const std::function<void(const QString& command)>& runCommand,
                     const std::function<void(const QString& text, int caretBack)>& insert);

// Lists `names` in `menu`: in columns of 25, each a submenu named by its first and last
// entries, when there are more than 25. `choose` gets the position of the one chosen.
void FillInColumns(QMenu* menu, const QStringList& names, int firstNumber,
                   const std::function<QString(int position)>& prompt,
                   const std::function<void(int position)>& choose);

}  // namespace tarsel::ui

/*
 * Builds the main window's menu bar from static tables. Each entry of kActions becomes one
 * QAction, made once by CommandActions and shared by number. The menu layouts then pick those
 * actions in order to form File, Edit, View and Help. BuildMenuBar adds Functions, made from the
 * command catalog, and Tools, made from the symbol and keyword tables. MenuBar hands back the
 * recent-file separator and the Tools submenus that are filled later, which FillInColumns can redo
 * as often as needed. The CommandActions object must already exist when BuildMenuBar runs, since
 * every fixed item is looked up in it by number.
 */
#include "ui/Menus.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "engine/CommandHelp.h"
#include "engine/StringTable.h"
#include "ui/CommandCatalog.h"
#include "ui/CommandNumbers.h"
#include "ui/Icons.h"
#include "ui/QtText.h"

namespace tarsel::ui {
namespace {

// One fixed command. The number keys its action in CommandActions and picks its prompt and tool
// tip from the string table. The text is only a translation source, turned into the label by
// MenuText. Checkable is set for the View toggles alone.
struct ActionInfo {
    int number;
    const char* text;
    QKeySequence shortcut;
    std::optional<IconId> icon;
    bool checkable = false;
};

// The texts are marked with the "Menus" context that MenuText translates with, so the two must
// stay alike. kHelp, kMinimize and kStop are placed in none of the layouts below; for kHelp and
// kMinimize the shortcut added to the window is what reaches them.
const ActionInfo kActions[] = {
    {kFileNew, QT_TRANSLATE_NOOP("Menus", "&New"), QKeySequence(Qt::CTRL | Qt::Key_N), IconId::New},
    {kFileOpen, QT_TRANSLATE_NOOP("Menus", "&Open..."), QKeySequence(Qt::CTRL | Qt::Key_O),
     IconId::Open},
    {kFileImport, QT_TRANSLATE_NOOP("Menus", "&Import..."), {}, {}},
    {kFileImportHp48, QT_TRANSLATE_NOOP("Menus", "&Import HP48..."), {}, {}},
    {kFileSave, QT_TRANSLATE_NOOP("Menus", "&Save"), QKeySequence(Qt::CTRL | Qt::Key_S),
     IconId::Save},
    {kFileSaveAs, QT_TRANSLATE_NOOP("Menus", "Save &As..."), {}, {}},
    {kFileExport, QT_TRANSLATE_NOOP("Menus", "&Export..."), {}, {}},
    {kFileExportHp48, QT_TRANSLATE_NOOP("Menus", "&Export HP48..."), {}, {}},
    {kFileExit, QT_TRANSLATE_NOOP("Menus", "E&xit"), QKeySequence(Qt::CTRL | Qt::Key_Q), {}},
    {kEditUndo, QT_TRANSLATE_NOOP("Menus", "&Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z), {}},
    {kEditRedo, QT_TRANSLATE_NOOP("Menus", "&Redo"), QKeySequence(Qt::CTRL | Qt::Key_Y), {}},
    {kEditCut, QT_TRANSLATE_NOOP("Menus", "Cu&t"), QKeySequence(Qt::CTRL | Qt::Key_X), IconId::Cut},
    {kEditCopy, QT_TRANSLATE_NOOP("Menus", "&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C),
     IconId::Copy},
    {kEditPaste, QT_TRANSLATE_NOOP("Menus", "&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V),
     IconId::Paste},
    {kEditFirstItem, QT_TRANSLATE_NOOP("Menus", "&Edit First Item"), QKeySequence(Qt::Key_F2), {}},
    {kViewToolBar, QT_TRANSLATE_NOOP("Menus", "&Tool Bar"), {}, {}, true},
    {kViewKeyPad, QT_TRANSLATE_NOOP("Menus", "&Key Pad"), {}, {}, true},
    {kViewCustomToolBar, QT_TRANSLATE_NOOP("Menus", "&Custom Tool Bar"), {}, {}, true},
    {kViewModeSelectors, QT_TRANSLATE_NOOP("Menus", "&Mode Selectors"), {}, {}, true},
    {kViewStatusBar, QT_TRANSLATE_NOOP("Menus", "&Status Bar"), {}, {}, true},
    {kViewOptions, QT_TRANSLATE_NOOP("Menus", "&Options..."), {}, {}},
    {kHelpTopics, QT_TRANSLATE_NOOP("Menus", "Help &Topics"), {}, IconId::Help},
    {kHelpWhatsThis, QT_TRANSLATE_NOOP("Menus", "&What's This?"),
     QKeySequence(Qt::SHIFT | Qt::Key_F1), IconId::WhatsThis},
    {kHelpAbout, QT_TRANSLATE_NOOP("Menus", "&About Tarsel"), {}, {}},
    {kHelp, QT_TRANSLATE_NOOP("Menus", "Help"), QKeySequence(Qt::Key_F1), {}},
    {kMinimize, QT_TRANSLATE_NOOP("Menus", "Minimize"), QKeySequence(Qt::Key_Escape), {}},
    {kStop, QT_TRANSLATE_NOOP("Menus", "Stop"), {}, {}},
};

// The fixed items of each menu in order; 0 is a separator, -1 the recent-file list.
struct MenuLayout {
    // The untranslated title, passed through MenuText when the menu is added.
    const char* title;
    std::initializer_list<int> items;
};
// The -1 puts the recent-file separator after the export group and before Exit, so later recent
// entries sit between it and Exit.
const MenuLayout kFileMenu{QT_TRANSLATE_NOOP("Menus", "&File"),
                           {kFileNew, kFileOpen, kFileImport, kFileImportHp48, 0, kFileSave,
                            kFileSaveAs, kFileExport, kFileExportHp48, 0, -1, kFileExit}};
const MenuLayout kEditMenu{
    QT_TRANSLATE_NOOP("Menus", "&Edit"),
    {kEditUndo, kEditRedo, 0, kEditCut, kEditCopy, kEditPaste, 0, kEditFirstItem}};
const MenuLayout kViewMenu{QT_TRANSLATE_NOOP("Menus", "&View"),
                           {kViewToolBar, kViewKeyPad, kViewCustomToolBar, kViewModeSelectors,
                            kViewStatusBar, 0, kViewOptions}};
const MenuLayout kHelpMenu{QT_TRANSLATE_NOOP("Menus", "&Help"),
                           {kHelpTopics, kHelpWhatsThis, 0, kHelpAbout}};


// One Tools > Insert Symbols entry. Inserted is the text handed to the insert callback, and
// caretBack is passed with it as its caretBack argument.
struct InsertSymbol {
    int number;
    const char* text;  // the menu text: an access letter, a tab and the symbol shown
    const char* inserted;
    int caretBack;
};
// The number is used only to look up the status-line prompt. The menu text is shown untranslated.
const InsertSymbol kSymbols[] = {
    {32873, "&A\t#", "#", 0},          {32874, "&B\t' '", "''", 1},
    {32875, "&C\t{ }", "{  }", 2},     {32876, "&D\t[ ]", "[  ]", 2},
    {32877, "&E\t[[ ]]", "[[  ]]", 3}, {32878, "&F\t<< >>", "<<  >>", 3},
    {32879, "&G\t->", " -> ", 0},      {32880, "&H\t( , )", "( , )", 3},
    {32881, "&I\t_", "_", 0},          {32897, "&J\t\" \"", "\"\"", 1},
    {32898, "&K\t: :", "::", 1},
};

struct InsertKeyword {
    int number;
    const char* text;
};
// The inserted text is the menu text without its '&', so "if&err" inserts "iferr", always with
// caretBack 0.
const InsertKeyword kKeywords[] = {
    {32882, "&do"},    {32883, "e&lse"},  {32884, "e&nd"},    {32885, "&for"},   {32886, "&if"},
    {32887, "if&err"}, {32888, "ne&xt"},  {32889, "&repeat"}, {32890, "st&art"}, {32891, "&step"},
    {32892, "&then"},  {32893, "&until"}, {32894, "&while"},
};

// Above this many names FillInColumns splits a menu into submenus. The header describes the same
// limit of 25.
constexpr int kColumnLength = 25;

// Translates in the "Menus" context that the QT_TRANSLATE_NOOP marks use. A string with no
// translation comes back unchanged.
QString MenuText(const char* text) {
    return QCoreApplication::translate("Menus", text);
}

// Walks the layout in order. A value of 0 adds a plain separator. A negative value adds a
// separator and records it as bar.recentFiles. Any other value adds the shared action for that
// number, so the same QAction can also appear elsewhere, for example on a tool bar.
void AddFixedItems(QMenu* menu, const MenuLayout& layout, const CommandActions& actions,
                   MenuBar& bar) {
    for (int number : layout.items) {
        if (number == 0) {
            menu->addSeparator();
        } else if (number < 0) {
            bar.recentFiles = menu->addSeparator();
        } else {
            menu->addAction(actions[number]);
        }
    }
}

// Adds one submenu per category title, in order, so a command's category index selects its submenu
// directly. Commands whose category is outside that range are left out. Each action's data is
// kFirstBuiltInCommand plus the catalog index. The lambda captures the plain name, so runCommand
// gets it without the doubled '&' shown in the label.
QMenu* FunctionsMenu(QWidget* window, const std::function<void(const QString&)>& runCommand) {
    auto* functions = new QMenu(MenuText(QT_TRANSLATE_NOOP("Menus", "F&unctions")), window);
    QList<QMenu*> categories;
    for (std::string_view title : CommandCategoryTitles())
        categories.push_back(functions->addMenu(QString::fromUtf8(title.data(), title.size())));
    const CommandCatalog& commands = CommandCatalog::Instance();
    for (int i = 0; i < commands.Count(); ++i) {
        const CommandInfo& command = commands.At(i);
        if (command.category < 0 || command.category >= categories.size()) continue;
        QAction* action = categories[command.category]->addAction(EscapeAmpersands(command.name));
        action->setStatusTip(command.description);
        action->setToolTip(command.description);
        action->setData(kFirstBuiltInCommand + i);
        const QString name = command.name;
        QObject::connect(action, &QAction::triggered, window,
                         [runCommand, name] { runCommand(name); });
    }
    return functions;
}

// Builds the symbol and keyword submenus, then three empty submenus. Their pointers, and the Tools
// menu itself, go into bar so they can be filled at run time.
QMenu* ToolsMenu(QWidget* window, MenuBar& bar,
                 const std::function<void(const QString&, int)>& insert) {
    auto* tools = new QMenu(MenuText(QT_TRANSLATE_NOOP("Menus", "&Tools")), window);
    QMenu* symbols = tools->addMenu(MenuText(QT_TRANSLATE_NOOP("Menus", "Insert &Symbols")));
    for (const InsertSymbol& symbol : kSymbols) {
        QAction* action = symbols->addAction(QString::fromLatin1(symbol.text));
        action->setStatusTip(CommandPrompt(symbol.number));
        const QString inserted = QString::fromLatin1(symbol.inserted);
        const int back = symbol.caretBack;
        QObject::connect(action, &QAction::triggered, window,
                         [insert, inserted, back] { insert(inserted, back); });
    }
    QMenu* keywords = tools->addMenu(MenuText(QT_TRANSLATE_NOOP("Menus", "Insert &Keywords")));
    for (const InsertKeyword& keyword : kKeywords) {
        QAction* action = keywords->addAction(QString::fromLatin1(keyword.text));
        action->setStatusTip(CommandPrompt(keyword.number));
        const QString inserted = QString::fromLatin1(keyword.text).remove(u'&');
        QObject::connect(action, &QAction::triggered, window,
                         [insert, inserted] { insert(inserted, 0); });
    }
    bar.variables = tools->addMenu(MenuText(QT_TRANSLATE_NOOP("Menus", "&Global Variables")));
    bar.units = tools->addMenu(MenuText(QT_TRANSLATE_NOOP("Menus", "&Units")));
    bar.customTools = tools->addMenu(MenuText(QT_TRANSLATE_NOOP("Menus", "&Custom Tools")));
    bar.tools = tools;
    return tools;
}

}  // namespace

// Takes its argument by value, so replace() changes only the copy. For example, "R&D" becomes
// "R&&D", which is shown as "R&D" with no access key.
QString EscapeAmpersands(QString text) {
    return text.replace(u'&', QStringLiteral("&&"));
}

QString CommandPrompt(int number) {
    return ToQString(StringLine(number, 0));
}

QString CommandToolTip(int number) {
    return ToQString(StringLine(number, 1));
}

// The window parents both this object and every action, so all of them are destroyed with the
// window. The object name follows the command number, so kFileNew gets "Command57600". A repeated
// number in kActions would replace the earlier hash entry.
CommandActions::CommandActions(QWidget* window) : QObject(window) {
    for (const ActionInfo& info : kActions) {
        auto* action = new QAction(MenuText(info.text), window);
        action->setObjectName(QStringLiteral("Command%1").arg(info.number));
        action->setShortcut(info.shortcut);
        action->setStatusTip(CommandPrompt(info.number));
        action->setWhatsThis(CommandPrompt(info.number));
        action->setToolTip(CommandToolTip(info.number));
        action->setCheckable(info.checkable);
        if (info.icon) action->setIcon(ToolIcon(*info.icon));
        window->addAction(action);  // shortcuts work while the main window has the keyboard
        actions_.insert(info.number, action);
    }
}

// The window must be a QMainWindow, because the cast result is used without a check. Menus are
// added left to right in this order: File, Edit, View, Functions, Tools, Help.
MenuBar BuildMenuBar(QWidget* window, const CommandActions& actions,
                     const std::function<void(const QString&)>& runCommand,
                     const std::function<void(const QString&, int)>& insert) {
    auto* mainWindow = qobject_cast<QMainWindow*>(window);
    QMenuBar* menuBar = mainWindow->menuBar();
    MenuBar bar;
    for (const MenuLayout* layout : {&kFileMenu, &kEditMenu, &kViewMenu}) {
        QMenu* menu = menuBar->addMenu(MenuText(layout->title));
        AddFixedItems(menu, *layout, actions, bar);
        if (layout == &kFileMenu) bar.file = menu;
    }
    menuBar->addMenu(FunctionsMenu(window, runCommand));
    menuBar->addMenu(ToolsMenu(window, bar, insert));
    // Help comes last and its layout has no -1, so bar.recentFiles still points into the File
    // menu.
    AddFixedItems(menuBar->addMenu(MenuText(kHelpMenu.title)), kHelpMenu, actions, bar);
    return bar;
}

// Can be called again on the same menu. Old actions and old column submenus are removed first, so
// each call leaves only the new names.
void FillInColumns(QMenu* menu, const QStringList& names, int firstNumber,
                   const std::function<QString(int)>& prompt,
                   const std::function<void(int)>& choose) {
    menu->clear();
    // The columns of an earlier filling are menus of their own, which clear() leaves.
    for (QMenu* column : menu->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        column->deleteLater();
    // The action's data is firstNumber plus the position. The prompt and the choose callback
    // receive the position within names, whichever column holds the entry.
    const auto add = [&](QMenu* into, int position) {
        QAction* action = into->addAction(EscapeAmpersands(names[position]));
        action->setData(firstNumber + position);
        action->setStatusTip(prompt(position));
        QObject::connect(action, &QAction::triggered, menu,
                         [choose, position] { choose(position); });
    };
    const int count = static_cast<int>(names.size());
    // Up to 25 names are listed straight in the menu, with no columns.
    if (count <= kColumnLength) {
        for (int i = 0; i < count; ++i) add(menu, i);
        return;
    }
    // Works in blocks of 25. For 60 names, first is 0, 25 and 50, and last is 24, 49 and 59. Each
    // column is titled with its first and last name joined by an en dash.
    for (int first = 0; first < count; first += kColumnLength) {
        const int last = std::min(count, first + kColumnLength) - 1;
        QMenu* column = menu->addMenu(
            EscapeAmpersands(names[first] + QStringLiteral(" \u2013 ") + names[last]));
        for (int i = first; i <= last; ++i) add(column, i);
    }
}

}  // namespace tarsel::ui

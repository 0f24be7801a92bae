// Settings, the custom tool bar, the title, and the File menu's rules for unsaved changes.
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QToolButton>

#include "../TemporaryFolder.h"
#include "WindowFixture.h"
#include "ui/CommandCatalog.h"
#include "ui/CommandLine.h"
#include "ui/CommandNumbers.h"
#include "ui/CustomToolBar.h"
#include "ui/DocumentActions.h"
#include "ui/KeyPad.h"
#include "ui/Menus.h"

namespace tarsel::ui::testing {
namespace {

using WindowSettingsTest = WindowTest;
using ::tarsel::testing::TemporaryFolder;

QString ConfigFolder() {
    // On Linux this folder follows XDG_CONFIG_HOME, which the tests' main points at a temporary
    // folder.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

TEST_F(WindowSettingsTest, AFreshStoreGivesTheDefaults) {
    // The fixture clears the native store, so every read falls back to its default. Streaming
    // setting.name into the check names the setting that failed.
    const std::pair<IntSetting, int> defaults[] = {
        {setting::kBeep, 1},         {setting::kAutoSave, 0},
        {setting::kFixedDigits, 2},  {setting::kSingleInstance, 0},
        {setting::kSaveState, 1},    {setting::kStayOnTop, 0},
        {setting::kFlatToolBars, 0}, {setting::kThousandsSeparator, 0},
        {setting::kShowModes, 1},    {setting::kFontSize, 10},
    };
    for (const auto& [setting, value] : defaults)
        EXPECT_EQ(ReadSetting(setting), value) << setting.name;
    // With nothing stored, the custom tool bar holds one command button, "sqrt".
    EXPECT_EQ(LoadCustomTools(), (CustomToolList{{QStringLiteral("sqrt"), kToolCommand}}));
    EXPECT_TRUE(ReadRecentFiles().isEmpty());
}

// The store is the native one of maker and program, or with "ini" a file of the program's
// name; values are numbers under the sections and names the settings are known by.
TEST_F(WindowSettingsTest, TheStoreLivesWhereTheSwitchSays) {
    WriteSetting(setting::kFixedDigits, 7);
    // Without the ini switch, the value is written as text under "Settings/Fixed Digits" in an
    // ini-format .conf file, in a folder named for the maker.
    QSettings native(ConfigFolder() + QStringLiteral("/Quenby/Tarsel.conf"), QSettings::IniFormat);
    EXPECT_EQ(native.value(QStringLiteral("Settings/Fixed Digits")).toString(),
              QStringLiteral("7"));

    // The ini file starts empty, so the read falls back to the default 2. Writes and the tool bar
    // then go to that file only, and switching back shows the native 7 again.
    UseIniFile(true);
    EXPECT_EQ(ReadSetting(setting::kFixedDigits), 2);
    WriteSetting(setting::kFixedDigits, 5);
    SaveCustomTools({{QStringLiteral("+"), kToolCommand}});
    UseIniFile(false);
    QSettings ini(ConfigFolder() + QStringLiteral("/Tarsel.ini"), QSettings::IniFormat);
    EXPECT_EQ(ini.value(QStringLiteral("Settings/Fixed Digits")).toInt(), 5);
    EXPECT_EQ(ini.value(QStringLiteral("Tool Bar/Button 0")).toString(), QStringLiteral("+"));
    EXPECT_EQ(ReadSetting(setting::kFixedDigits), 7);
    // The fixture clears only the native store, so the ini file is removed here to keep it away
    // from later tests.
    QFile::remove(ConfigFolder() + QStringLiteral("/Tarsel.ini"));
}

TEST_F(WindowSettingsTest, CommandLineSwitches) {
    struct Case {
        QStringList arguments;
        bool useRegistry;
        QString file;
        bool error;
    };
    // Each case expects one of these: a switch given as "-", "/" or "--" in any case; a plain
    // argument taken as the file; or an error for an unknown switch or a second file name, which
    // keeps the first name.
    const Case cases[] = {
        {{"-ini"}, false, {}, false},
        {{"/INI", "calc.TRS"}, false, "calc.TRS", false},
        {{"--Ini"}, false, {}, false},
        {{"/home/user/calc.TRS"}, true, "/home/user/calc.TRS", false},
        {{"-x"}, true, {}, true},
        {{"a.TRS", "b.TRS"}, true, "a.TRS", true},
    };
    for (const Case& c : cases) {
        const CTRSCommandLineInfo info = ParseCommandLine(c.arguments);
        EXPECT_EQ(info.useRegistry, c.useRegistry) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(info.fileName, c.file);
        EXPECT_EQ(!info.error.isEmpty(), c.error);
    }
    EXPECT_TRUE(ParseCommandLine({"-RegServer"}).registerServer);
    EXPECT_TRUE(ParseCommandLine({"/unregserver"}).unregisterServer);
}

TEST_F(WindowSettingsTest, TheDefaultCustomButtonRunsSqrt) {
    CCustomToolBar& bar = Frame().CustomToolBar();
    // The default button's tooltip comes from the command catalog, and running it on 9 leaves 3.
    ASSERT_EQ(bar.actions().size(), 1);
    QAction* sqrt = bar.actions().front();
    EXPECT_EQ(sqrt->text(), QStringLiteral("sqrt"));
    EXPECT_EQ(sqrt->toolTip(), QStringLiteral("Square Root"));
    Enter(QStringLiteral("9"));
    sqrt->trigger();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Stack(), QStringList{"3"});
}

TEST_F(WindowSettingsTest, CustomButtonsRunOrInsertAsTheirTypeSays) {
    // The window is closed before the list is saved, so the list is loaded when the window
    // reopens.
    CloseWindow();
    SaveCustomTools({{QStringLiteral("SQRT"), kToolCommand},
                     {QStringLiteral("------"), kToolSeparator},
                     {QStringLiteral("myprog"), kToolCommand},
                     {QStringLiteral("<<"), kToolText}});
    OpenWindow();
    // "SQRT" is found as "sqrt", so the lookup ignores case. A catalog command is numbered
    // kFirstBuiltInCommand plus its catalog index.
    const int sqrt = kFirstBuiltInCommand + CommandCatalog::Instance().Find(QStringLiteral("sqrt"));
    const CustomToolList tools = LoadCustomTools();
    EXPECT_EQ(CustomToolNumber(tools[0], 0), sqrt);
    // A separator gets -1, and other buttons are numbered by their position: 502 at index 2 and
    // 503 at index 3.
    EXPECT_EQ(CustomToolNumber(tools[1], 1), -1);
    EXPECT_EQ(CustomToolNumber(tools[2], 2), 502);
    EXPECT_EQ(CustomToolNumber(tools[3], 3), 503);
    const QList<QAction*> actions = Frame().CustomToolBar().actions();
    ASSERT_EQ(actions.size(), 4);
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_EQ(qobject_cast<QToolButton*>(Frame().CustomToolBar().widgetForAction(actions[1])),
              nullptr);
    EXPECT_EQ(actions[0]->toolTip(), QStringLiteral("Square Root"));
    EXPECT_EQ(actions[2]->toolTip(), QStringLiteral("Execute \"myprog\""));
    EXPECT_EQ(actions[2]->statusTip(), QStringLiteral("Execute Custom Command \"myprog\""));
    EXPECT_EQ(actions[3]->toolTip(), QStringLiteral("Insert \"<<\""));

    // This stores a doubling program as myprog and pushes 16. The sqrt button then leaves 4 and
    // myprog leaves 8. The text button only puts "<<" into the entry line.
    Enter(QStringLiteral("<< 2 * >> 'myprog' sto 16"));
    actions[0]->trigger();
    ASSERT_TRUE(WaitIdle());
    actions[2]->trigger();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Stack(), QStringList{"8"});
    actions[3]->trigger();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Entry()->text(), QStringLiteral("<<"));

    // Tools > Custom Tools lists the same buttons.
    Frame().FillToolsMenu();
    const QList<QAction*> items = Frame().Menus().customTools->actions();
    ASSERT_EQ(items.size(), 4);
    // The Custom Tools menu items carry the same numbers as the buttons in their data.
    EXPECT_EQ(items[0]->data().toInt(), sqrt);
    EXPECT_TRUE(items[1]->isSeparator());
    EXPECT_EQ(items[3]->data().toInt(), 503);
}

TEST_F(WindowSettingsTest, NoButtonsMeansAnEmptyBar) {
    CloseWindow();
    SaveCustomTools({});
    OpenWindow();
    EXPECT_TRUE(Frame().CustomToolBar().actions().isEmpty());
}

// Long lists of variables and units are split into columns of 25, each a submenu named by
// its first and last entries.
TEST_F(WindowSettingsTest, GlobalVariablesInColumnsOf25) {
    // Each pass turns the string "v" plus j into a name and stores j under it. The 30 variables
    // split into columns of 25 and 5, each column titled by its first and last names joined by an
    // en dash.
    Enter(QStringLiteral("1 30 for j j \"v\" j ->str + obj-> sto next"));
    Frame().FillToolsMenu();
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return Frame().Menus().variables->actions().size() == 2; }));
    const QList<QAction*> columns = Frame().Menus().variables->actions();
    EXPECT_EQ(columns[0]->text(), QStringLiteral("v1 \u2013 v25"));
    EXPECT_EQ(columns[1]->text(), QStringLiteral("v26 \u2013 v30"));
    const QList<QAction*> second = columns[1]->menu()->actions();
    ASSERT_EQ(second.size(), 5);
    // The first entry of the second column is variable 26, at index 25, and carries 800 + 25.
    // Triggering it puts the name into the entry line.
    EXPECT_EQ(second[0]->data().toInt(), 800 + 25);
    EXPECT_EQ(second[0]->statusTip(), QStringLiteral("Recall Variable \"v26\""));
    second[0]->trigger();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Entry()->text(), QStringLiteral("v26"));
    EXPECT_GT(Frame().Menus().units->actions().size(), 1);
}

TEST_F(WindowSettingsTest, ThePositionIsKeptBetweenRuns) {
    const QRect placed(QPoint(40, 50), QSize(700, 520));
    Frame().setGeometry(placed);
    // Closing writes the rectangle, which ReadWindowRectangle returns and reopening restores.
    Frame().close();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Frame().isVisible(); }));
    EXPECT_EQ(ReadWindowRectangle({}), placed);
    CloseWindow();
    OpenWindow();
    EXPECT_EQ(Frame().geometry(), placed);
}

// The dock's width is kept between runs; keys drawn in a larger font the next time (the
// desktop's font or style changed) still show whole, and the stack gives way.
TEST_F(WindowSettingsTest, TheKeyPadKeptFromASmallerFontShowsEveryKeyWhole) {
    // The layout is first stored under the usual font. The window then reopens under a font 1.5
    // times larger, and the usual font is set back right after, so later tests keep it.
    Frame().close();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Frame().isVisible(); }));
    CloseWindow();
    const QFont usual = QApplication::font();
    QFont larger = usual;
    larger.setPointSizeF(usual.pointSizeF() * 1.5);
    QApplication::setFont(larger);
    OpenWindow();
    QApplication::setFont(usual);
    const auto* pad = Frame().findChild<CKeyPadDialog*>();
    ASSERT_NE(pad, nullptr);
    const auto keys = pad->findChildren<CKeyButton*>();
    ASSERT_FALSE(keys.isEmpty());
    const QRect window = Frame().rect();
    for (const CKeyButton* key : keys) {
        // Mapping the key's origin to the frame gives where the key shows in the window. It must
        // lie inside both the pad and the window.
        const QRect shown(key->mapTo(&Frame(), QPoint(0, 0)), key->size());
        EXPECT_TRUE(pad->rect().contains(key->geometry())) << key->text().toStdString();
        EXPECT_TRUE(window.contains(shown)) << key->text().toStdString();
    }
}

}  // namespace
}  // namespace tarsel::ui::testing

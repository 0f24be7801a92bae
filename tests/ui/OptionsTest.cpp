// The options sheet, the About box and the help: what the user changes, applied at once
// after OK and not at all after Cancel.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

#include "TarselVersion.h"
#include "WindowFixture.h"
#include "ui/AboutDialog.h"
#include "ui/CommandCatalog.h"
#include "ui/CustomToolBar.h"
#include "ui/HelpWindow.h"
#include "ui/KeyPad.h"
#include "ui/Menus.h"
#include "ui/Notebook.h"
#include "ui/ToolBarPage.h"

namespace tarsel::ui::testing {
namespace {


// The page's list as texts, the empty end entry as "<end>".
QStringList Entries(const CToolBarPage& page) {
    QStringList texts;
    for (int row = 0; row < page.Buttons()->count(); ++row) {
        const QListWidgetItem* item = page.Buttons()->item(row);
        // A row counts as the end entry by its Qt::UserRole data matching CToolBarPage::kEndEntry,
        // not by its text, so a button with empty text still reads as "" and only the marker row
        // reads as "<end>".
        texts.push_back(item->data(Qt::UserRole).toInt() == CToolBarPage::kEndEntry
                            ? QStringLiteral("<end>")
                            : item->text());
    }
    return texts;
}

TEST(ToolBarPageTest, EditsFollowTheRulesOfTheList) {
    // The page starts from a command tool and a text tool; the list shows both plus the end entry,
    // and that end entry is the selected row (2).
    CToolBarPage page({{QStringLiteral("sqrt"), kToolCommand}, {QStringLiteral("<<"), kToolText}});
    QListWidget* list = page.Buttons();
    // Every command, in table order, in the command box.
    ASSERT_EQ(page.CommandBox()->count(), CommandCatalog::Instance().Count());
    EXPECT_EQ(page.CommandBox()->itemText(0), CommandCatalog::Instance().At(0).name);
    EXPECT_EQ(Entries(page), (QStringList{"sqrt", "<<", "<end>"}));
    EXPECT_EQ(list->currentRow(), 2);

    // Each step runs one action on the same page and then checks the whole list and the selected
    // row, so every step expects the state the steps before it left behind.
    struct Step {
        std::function<void()> action;
        QStringList entries;
        int selected;
    };
    const Step steps[] = {
        // With the end entry selected, adding appends and the end entry stays selected.
        {[&] {
             page.CommandBox()->setEditText(QStringLiteral("myprog"));
             page.AddCommand();
         },
         {"sqrt", "<<", "myprog", "<end>"}, 3},
        // The end entry is never removed or moved.
        {[&] { page.Remove(); }, {"sqrt", "<<", "myprog", "<end>"}, 3},
        {[&] { page.MoveUp(); }, {"sqrt", "<<", "myprog", "<end>"}, 3},
        // A new entry goes in front of the selected one, which stays selected.
        {[&] {
             list->setCurrentRow(1);
             page.AddSeparator();
         },
         {"sqrt", "------", "<<", "myprog", "<end>"}, 2},
        // An empty text makes an empty button.
        {[&] { page.InsertText(); }, {"sqrt", "------", "", "<<", "myprog", "<end>"}, 3},
        {[&] {
             // Moving the first row up leaves the list as it was with row 0 still selected; the
             // MoveDown that follows swaps rows 0 and 1, and the selection follows "sqrt" to row
             // 1.
             list->setCurrentRow(0);
             page.MoveUp();
         },
         {"sqrt", "------", "", "<<", "myprog", "<end>"}, 0},
        {[&] { page.MoveDown(); }, {"------", "sqrt", "", "<<", "myprog", "<end>"}, 1},
        {[&] {
             // Row 4 is "myprog", just above the end entry, so MoveDown cannot pass it and nothing
             // moves; the MoveUp after it swaps "myprog" with "<<" at row 3.
             list->setCurrentRow(4);
             page.MoveDown();
         },
         {"------", "sqrt", "", "<<", "myprog", "<end>"}, 4},
        {[&] { page.MoveUp(); }, {"------", "sqrt", "", "myprog", "<<", "<end>"}, 3},
        // Removing selects the entry that takes the place.
        {[&] { page.Remove(); }, {"------", "sqrt", "", "<<", "<end>"}, 3},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        steps[i].action();
        EXPECT_EQ(Entries(page), steps[i].entries) << "step " << i;
        EXPECT_EQ(list->currentRow(), steps[i].selected) << "step " << i;
    }
    // Tools() leaves the end entry out, so the five rows left give four tools: the separator row
    // reads "------" with kToolSeparator, and the empty text from InsertText becomes a null
    // QString with kToolText.
    const CustomToolList tools = page.Tools();
    ASSERT_EQ(tools.size(), 4);
    EXPECT_EQ(tools[0], (CCustomTool{QStringLiteral("------"), kToolSeparator}));
    EXPECT_EQ(tools[2], (CCustomTool{QString(), kToolText}));
    EXPECT_EQ(tools[3], (CCustomTool{QStringLiteral("<<"), kToolText}));
}

class OptionsTest : public WindowTest {
protected:
    // Opens View > Options and hands the sheet to `edit`, which closes it.
    void EditOptions(std::function<void(CNotebook&)> edit) {
        bool answered = false;
        AnswerNextDialog([&](QWidget* dialog) {
            auto* sheet = qobject_cast<CNotebook*>(dialog);
            ASSERT_NE(sheet, nullptr);
            answered = true;
            edit(*sheet);
            if (sheet->isVisible()) sheet->reject();
        });
        Frame().Action(kViewOptions)->trigger();
        // Waiting on `answered` makes the test fail when no sheet came up, rather than pass with
        // `edit` never run.
        ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }));
        ASSERT_TRUE(WaitIdle());
    }
};

// Whether each button of the standard tool bar is drawn flat.
QList<bool> FlatButtons(CMainFrame& frame) {
    // The standard bar is found by its object name; only actions drawn as a QToolButton are
    // counted, and autoRaise is what "flat" means for them.
    QToolBar* bar = frame.findChild<QToolBar*>(QStringLiteral("ToolBar"));
    QList<bool> flat;
    for (QAction* action : bar->actions())
        if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action)))
            flat.push_back(button->autoRaise());
    return flat;
}

// Check boxes are matched on their text with the mnemonic '&' taken out. When none matches, a
// failure is recorded and a new box owned by the sheet is returned, so callers can call setChecked
// without a null check.
QCheckBox* BoxNamed(CNotebook& sheet, const QString& text) {
    for (auto* box : sheet.OptionPage().findChildren<QCheckBox*>())
        if (box->text().remove(u'&') == text) return box;
    ADD_FAILURE() << "no check box " << text.toStdString();
    return new QCheckBox(&sheet);
}

TEST_F(OptionsTest, OkAppliesEverySettingAtOnce) {
    Enter(QStringLiteral("1234567"));
    EditOptions([](CNotebook& sheet) {
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Select Options"));
        EXPECT_EQ(sheet.Pages().tabText(0), QStringLiteral("Options"));
        EXPECT_EQ(sheet.Pages().tabText(1), QStringLiteral("Custom Tool Bar"));
        // findChildren returns the boxes in the order they were created, which is the order this
        // list checks.
        QStringList order;
        for (auto* box : sheet.OptionPage().findChildren<QCheckBox*>())
            order.push_back(box->text().remove(u'&'));
        EXPECT_EQ(order, (QStringList{"Error beep",
                                      "Automatically save open files and quit new files",
                                      "Stay on top", "Load and save tool bar positions",
                                      "Flat tool bars", "Single instance", "Thousands separator"}));
        sheet.OptionPage().DigitsField()->setText(QStringLiteral("5"));
        for (const char* text : {"Stay on top", "Flat tool bars", "Thousands separator",
                                 "Single instance"})
            BoxNamed(sheet, QString::fromLatin1(text))->setChecked(true);
        BoxNamed(sheet, QStringLiteral("Error beep"))->setChecked(false);
        // Removing row 0 takes out "sqrt", the only tool on the default bar (as
        // CancelChangesNothing shows), so after OK the saved button count is 0 and the custom bar
        // has no actions.
        sheet.ToolBarPage().Buttons()->setCurrentRow(0);
        sheet.ToolBarPage().Remove();
        sheet.accept();
    });
    ASSERT_TRUE(WaitIdle());
    // Each setting is paired with the value it should hold after OK; check boxes are stored as 1
    // when checked and 0 when not.
    const std::pair<IntSetting, int> written[] = {
        {setting::kFixedDigits, 5}, {setting::kBeep, 0},          {setting::kStayOnTop, 1},
        {setting::kFlatToolBars, 1}, {setting::kSingleInstance, 1}, {setting::kThousandsSeparator, 1},
    };
    for (const auto& [value, expected] : written) EXPECT_EQ(ReadSetting(value), expected) << value.name;
    EXPECT_EQ(OpenSettings()->value(QStringLiteral("Tool Bar/Number of Buttons")).toInt(), 0);
    EXPECT_TRUE(Frame().CustomToolBar().actions().isEmpty());
    EXPECT_TRUE(Frame().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(Frame().isVisible());
    EXPECT_EQ(FlatButtons(Frame()), QList<bool>(8, true));
    // The separator flag shows from the next refill on.
    Enter(QStringLiteral("1"));
    // The 1234567 entered before OK is shown grouped only after the Enter of "1" refills the stack
    // display.
    EXPECT_EQ(Stack(), (QStringList{"1,234,567", "1"}));

    // And everything back, without a restart.
    EditOptions([](CNotebook& sheet) {
        // The digits field is filled from the value saved by the first OK, not from the default.
        EXPECT_EQ(sheet.OptionPage().DigitsField()->text(), QStringLiteral("5"));
        for (const char* text : {"Stay on top", "Flat tool bars", "Thousands separator"})
            BoxNamed(sheet, QString::fromLatin1(text))->setChecked(false);
        sheet.accept();
    });
    ASSERT_TRUE(WaitIdle());
    EXPECT_FALSE(Frame().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(Frame().isVisible());
    EXPECT_EQ(FlatButtons(Frame()), QList<bool>(8, false));
    Enter(QStringLiteral("2"));
    EXPECT_EQ(Stack(), (QStringList{"1234567", "1", "2"}));
}

TEST_F(OptionsTest, CancelChangesNothing) {
    EditOptions([](CNotebook& sheet) {
        sheet.ToolBarPage().Buttons()->setCurrentRow(0);
        sheet.ToolBarPage().Remove();
        sheet.ToolBarPage().AddSeparator();
        BoxNamed(sheet, QStringLiteral("Stay on top"))->setChecked(true);
        sheet.reject();
    });
    ASSERT_EQ(Frame().CustomToolBar().actions().size(), 1);
    EXPECT_EQ(Frame().CustomToolBar().actions().front()->text(), QStringLiteral("sqrt"));
    EXPECT_FALSE(Frame().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // After Cancel the settings store is still without any keys, so neither the tool bar edits nor
    // the checked box were written.
    EXPECT_TRUE(OpenSettings()->allKeys().isEmpty());
}

// A number of digits outside 0 to 15 keeps the sheet open on its page, with the reason.
TEST_F(OptionsTest, DigitsOutOfRangeAreRefused) {
    QStringList messages;
    const auto answerMessage = [&] {
        AnswerNextDialog([&](QWidget* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            ASSERT_NE(box, nullptr);
            messages.push_back(box->text());
            box->accept();
        });
    };
    EditOptions([&](CNotebook& sheet) {
        sheet.OptionPage().DigitsField()->setText(QStringLiteral("16"));
        // Each message box answer has to be registered before the step that raises it: here accept
        // refuses 16, and further down, switching to the second page refuses it again and leaves
        // page 0 current.
        answerMessage();
        sheet.accept();
        EXPECT_TRUE(sheet.isVisible());
        answerMessage();
        sheet.Pages().setCurrentIndex(1);
        EXPECT_EQ(sheet.Pages().currentIndex(), 0);
        // The arrows keep within the range.
        sheet.OptionPage().DigitsField()->setText(QStringLiteral("15"));
        // With 15 in the field the Up arrow goes no higher; the Down arrow then gives 14, which
        // accept takes, closes the sheet with and saves.
        QTest::keyClick(sheet.OptionPage().DigitsField(), Qt::Key_Up);
        EXPECT_EQ(sheet.OptionPage().DigitsField()->text(), QStringLiteral("15"));
        QTest::keyClick(sheet.OptionPage().DigitsField(), Qt::Key_Down);
        sheet.accept();
        EXPECT_FALSE(sheet.isVisible());
    });
    EXPECT_EQ(messages, QStringList(2, QStringLiteral("Please enter an integer between 0 and 15.")));
    EXPECT_EQ(ReadSetting(setting::kFixedDigits), 14);
}

TEST_F(OptionsTest, AboutShowsTheRecordedVersion) {
    bool answered = false;
    AnswerNextDialog([&](QWidget* dialog) {
        answered = true;
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("About Tarsel"));
        const auto* version = dialog->findChild<QLabel*>(QStringLiteral("Version"));
        ASSERT_NE(version, nullptr);
        EXPECT_EQ(version->text(), QStringLiteral("Tarsel Version %1").arg(kTarselVersion));
        const auto* icon = dialog->findChild<QLabel*>(QStringLiteral("Icon"));
        ASSERT_NE(icon, nullptr);
        EXPECT_FALSE(icon->pixmap().isNull());
        static_cast<QDialog*>(dialog)->accept();
    });
    Frame().Action(kHelpAbout)->trigger();
    // The test expects the dialog to have been answered by the time trigger returns, with no
    // waiting.
    EXPECT_TRUE(answered);
}

// F1 in the entry line opens the entry of the command at the caret; elsewhere, the guide.
TEST_F(OptionsTest, F1ExplainsTheCommandAtTheCaret) {
    Entry()->setText(QStringLiteral("9 {SQRT} 2"));
    // In "9 {SQRT} 2", caret position 4 falls between the S and the Q, inside the braced word, and
    // it opens the "sqrt" topic.
    Entry()->setCursorPosition(4);
    Press(Qt::Key_F1);
    CHelpWindow& help = Frame().Help();
    ASSERT_TRUE(help.isVisible());
    EXPECT_EQ(help.Topics()->currentItem()->text(), QStringLiteral("sqrt"));
    EXPECT_TRUE(help.Page()->toPlainText().contains(QStringLiteral("Square Root")));
    EXPECT_TRUE(help.Page()->toPlainText().contains(QStringLiteral("unit value")));

    // A word that is no command is searched for instead.
    help.ShowCommand(QStringLiteral("matr"));
    EXPECT_EQ(help.SearchField()->text(), QStringLiteral("matr"));
    int shown = 0;
    for (int row = 0; row < help.Topics()->count(); ++row)
        shown += help.Topics()->item(row)->isHidden() ? 0 : 1;
    EXPECT_GT(shown, 3);
    EXPECT_LT(shown, help.Topics()->count() / 2);
    EXPECT_FALSE(help.Topics()->currentItem()->isHidden());

    Entry()->clear();
    Frame().View().FocusEntryLine();
    Press(Qt::Key_F1);
    // With an empty entry line, F1 opens the first topic, the guide, and clears the search left
    // over from before.
    EXPECT_EQ(help.Topics()->currentRow(), 0);
    EXPECT_TRUE(help.SearchField()->text().isEmpty());
    EXPECT_TRUE(help.Page()->toPlainText().contains(QStringLiteral("Using Tarsel")));
}

// Shift+F1 and a click explain every control a user can reach, in the window and its sheet.
TEST_F(OptionsTest, EveryControlHasWhatsThis) {
    const auto unexplained = [](QWidget* root) {
        QStringList missing;
        for (QWidget* widget : root->findChildren<QWidget*>()) {
            // Buttons, line edits, combo boxes and scroll areas count as controls; hidden ones and
            // those that already carry a What's This text are skipped.
            const bool control = qobject_cast<QAbstractButton*>(widget) ||
                                 qobject_cast<QLineEdit*>(widget) ||
                                 qobject_cast<QComboBox*>(widget) ||
                                 qobject_cast<QAbstractScrollArea*>(widget);
            if (!control || !widget->isVisible() || !widget->whatsThis().isEmpty()) continue;
            // Parts of a control (a combo box's line edit) are explained by the control.
            if (qobject_cast<QComboBox*>(widget->parentWidget())) continue;
            // Widgets inside a dialog button box are skipped, and so are widgets two levels under
            // a tab widget, such as the scroll arrows of its tab bar.
            if (qobject_cast<QDialogButtonBox*>(widget->parentWidget())) continue;
            if (qobject_cast<QTabWidget*>(widget->parentWidget()->parentWidget())) continue;
            // Class name, object name and tool tip are joined so that a failure shows which
            // control lacks its text.
            missing.push_back(widget->metaObject()->className() + (u' ' + widget->objectName()) +
                              (u' ' + widget->toolTip()));
        }
        return missing;
    };
    EXPECT_EQ(unexplained(&View()), QStringList());
    EXPECT_EQ(unexplained(&Frame().KeyPad()), QStringList());
    EditOptions([&](CNotebook& sheet) {
        EXPECT_EQ(unexplained(&sheet.OptionPage()), QStringList());
        // The tool bar page is made current before it is checked, because hidden widgets are
        // skipped and its controls would otherwise go unchecked.
        sheet.Pages().setCurrentIndex(1);
        EXPECT_EQ(unexplained(&sheet.ToolBarPage()), QStringList());
    });
}

}  // namespace
}  // namespace tarsel::ui::testing

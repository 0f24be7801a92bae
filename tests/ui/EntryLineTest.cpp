// The entry line, the keys around it and the controls that run commands through it,
// driven with typed keys.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QPlainTextEdit>
#include <QTest>

#include "WindowFixture.h"
#include "objects/Locale.h"
#include "ui/KeyPad.h"

namespace tarsel::ui::testing {
namespace {

using EntryLineTest = WindowTest;

// Typing an operator right after a number enters the number and runs the operator; inside
// anything else being typed, the operator is text.
TEST_F(EntryLineTest, OperatorKeysEnterNumbersFirst) {
    struct Case {
        const char* stack;  // entered first, as one line
        const char* typed;
        QStringList expected;
        const char* entry;  // what is left in the entry line
    };
    const Case cases[] = {
        {"3", "12+", {"15"}, ""},       {"5 3", "-", {"2"}, ""},        {"1", "'a+", {"1"}, "'a+"},
        {"#2h", "#1Ah+", {"#1Ch"}, ""}, {"", "2 3*", {"6"}, ""},        {"5", "1e-", {"4"}, ""},
        {"2", "3^", {"8"}, ""},         {"", "<< 1 2+", {}, "<< 1 2+"}, {"", "\"a-b", {}, "\"a-b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Enter(QStringLiteral("clear ") + QString::fromUtf8(c.stack));
        Type(QString::fromUtf8(c.typed));
        EXPECT_EQ(Stack(), c.expected);
        EXPECT_EQ(Entry()->text(), QString::fromUtf8(c.entry));
        Entry()->clear();
    }
}

TEST_F(EntryLineTest, ControlKeysTypeSignsInsideNumbers) {
    Press(Qt::Key_Minus, Qt::ControlModifier);
    Type(QStringLiteral("5"));
    Press(Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
    Type(QStringLiteral("2"));
    EXPECT_EQ(Entry()->text(), QStringLiteral("-5-2"));
    Entry()->clear();
    Type(QStringLiteral("20"));
    Press(Qt::Key_Period, Qt::ControlModifier);
    Press(Qt::Key_A, Qt::ControlModifier);
    Press(Qt::Key_E, Qt::ControlModifier);
    Press(Qt::Key_U, Qt::ControlModifier);
    Press(Qt::Key_Period, Qt::KeypadModifier);
    EXPECT_EQ(Entry()->text(), QStringLiteral("20\u00B0\u00C5\u20AC\u00B5."));
}

// Enter, Delete and backslash act on the stack when nothing is typed, and on the text when
// something is.
TEST_F(EntryLineTest, EnterDeleteAndBackslashOnAnEmptyLine) {
    Enter(QStringLiteral("1 2"));
    Press(Qt::Key_Return);
    EXPECT_EQ(Stack(), (QStringList{"1", "2", "2"}));
    Press(Qt::Key_Delete);
    EXPECT_EQ(Stack(), (QStringList{"1", "2"}));
    Type(QStringLiteral("\\"));
    EXPECT_EQ(Stack(), (QStringList{"2", "1"}));

    Type(QStringLiteral("ab"));
    Press(Qt::Key_Left);
    Press(Qt::Key_Delete);
    Type(QStringLiteral("\\"));
    EXPECT_EQ(Entry()->text(), QStringLiteral("a\\"));
    EXPECT_EQ(Stack(), (QStringList{"2", "1"}));
}

// A failed line stays in the entry line with its error in the status line; the next good
// line brings the idle prompt back.
TEST_F(EntryLineTest, FailedLinesStayForCorrection) {
    Enter(QStringLiteral("_m"));
    EXPECT_EQ(Status(), QStringLiteral("INPUT error:  Invalid syntax."));
    EXPECT_EQ(Entry()->text(), QStringLiteral("_m"));
    Entry()->clear();
    Enter(QStringLiteral("1 0 /"));
    EXPECT_EQ(Status(), QStringLiteral("/ error:  Division by zero."));
    EXPECT_TRUE(Stack().isEmpty());
    Entry()->clear();
    Enter(QStringLiteral("7"));
    EXPECT_EQ(Status(), QStringLiteral("For Help, press F1"));
    EXPECT_EQ(Frame().windowTitle(), QStringLiteral("Tarsel - Untitled *"));
}

// Commands chosen from a menu or a selector enter a number or a binary integer being typed
// first; into anything else they are typed.
TEST_F(EntryLineTest, CommandsEnterNumbersFirstOrAreTyped) {
    const auto run = [this](const QString& name) {
        View().ExecuteCommand(name);
        ASSERT_TRUE(WaitIdle());
    };
    Enter(QStringLiteral("30"));
    Type(QStringLiteral("12"));
    run(QStringLiteral("+"));
    EXPECT_EQ(Stack(), QStringList{"42"});

    Type(QStringLiteral("<< 1"));
    run(QStringLiteral("+"));
    EXPECT_EQ(Entry()->text(), QStringLiteral("<< 1 + "));
    Entry()->clear();

    Enter(QStringLiteral("clear hex"));
    Type(QStringLiteral("#FFh"));
    run(QStringLiteral("neg"));
    EXPECT_EQ(Stack(), QStringList{"#FFFFFFFFFFFFFF01h"});
    Type(QStringLiteral("#FFx"));
    run(QStringLiteral("neg"));
    EXPECT_EQ(Entry()->text(), QStringLiteral("#FFx neg "));
    Entry()->clear();

    // The entry fails and stays; the command still runs on the stack as it was.
    Enter(QStringLiteral("clear 2 3"));
    Type(QStringLiteral("1e999"));
    run(QStringLiteral("*"));
    EXPECT_EQ(Stack(), QStringList{"6"});
}

TEST_F(EntryLineTest, NumberFormatSelectorRunsTheFixedDigitsFirst) {
    WriteSetting(setting::kFixedDigits, 4);
    Enter(QStringLiteral("2 3 /"));
    QComboBox* format = View().Selector(CTarselView::kNumberFormat);
    format->setCurrentIndex(1);
    emit format->activated(1);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Stack(), QStringList{"0.6667"});
    EXPECT_EQ(format->currentText(), QStringLiteral("FIX"));

    // A number being typed is entered before the digits, and the format's name follows them.
    Type(QStringLiteral("5"));
    format->setCurrentIndex(2);
    emit format->activated(2);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Stack(), (QStringList{"6.6667E-1", "5.0000E0"}));
    EXPECT_EQ(Entry()->text(), QString());

    QComboBox* angle = View().Selector(CTarselView::kAngle);
    angle->setCurrentIndex(0);
    emit angle->activated(0);
    ASSERT_TRUE(WaitIdle());
    Enter(QStringLiteral("clear std 90 sin"));
    EXPECT_EQ(Stack(), QStringList{"1"});
    EXPECT_EQ(angle->currentText(), QStringLiteral("DEG"));
}

TEST_F(EntryLineTest, KeyPad) {
    CKeyPadDialog& pad = Frame().KeyPad();
    const auto press = [this, &pad](int number) {
        QTest::mouseClick(pad.Button(number), Qt::LeftButton);
        ASSERT_TRUE(WaitIdle());
    };
    EXPECT_EQ(pad.Button(32803)->text(), QStringLiteral("."));
    press(32791);  // 1
    press(32803);  // .
    press(32795);  // 5
    press(32811);  // Enter
    EXPECT_EQ(Stack(), QStringList{"1.5"});
    EXPECT_EQ(Frame().focusWidget(), Entry());

    // A double click counts as two presses. It is made by the window system, from a second
    // press soon after the first.
    QWidget* seven = pad.Button(32797);
    QTest::mouseDClick(seven->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                       seven->mapTo(seven->window(), seven->rect().center()));
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Entry()->text(), QStringLiteral("77"));
    // Drop only empties a typed entry.
    press(32809);
    EXPECT_EQ(Entry()->text(), QString());
    EXPECT_EQ(Stack(), QStringList{"1.5"});
    // Swap enters what is typed, then swaps.
    Type(QStringLiteral("5"));
    press(32824);
    EXPECT_EQ(Stack(), (QStringList{"5", "1.5"}));
    // Operators, 1/x and +/- run at once, entering a typed number first.
    press(32804);  // +
    EXPECT_EQ(Stack(), QStringList{"6.5"});
    press(32801);  // +/-
    press(32810);  // (-)
    press(32792);  // 2
    EXPECT_EQ(Entry()->text(), QStringLiteral("-2"));
    press(32806);  // *
    EXPECT_EQ(Stack(), QStringList{"13"});
    press(32794);  // 4
    press(32812);  // 1/x
    EXPECT_EQ(Stack(), (QStringList{"13", "0.25"}));
}

// Where the decimal separator is a comma, the key pad's decimal key reads and types one.
TEST_F(EntryLineTest, KeyPadDecimalKeyFollowsTheLocale) {
    CloseWindow();
    SetLocaleCharacters({u',', u';', u'.'});
    OpenWindow();
    CKeyButton* decimal = Frame().KeyPad().Button(32803);
    EXPECT_EQ(decimal->text(), QStringLiteral(","));
    Type(QStringLiteral("2"));
    QTest::mouseClick(decimal, Qt::LeftButton);
    Type(QStringLiteral("5"));
    Press(Qt::Key_Return);
    Type(QStringLiteral("2*"));
    EXPECT_EQ(Stack(), QStringList{"5"});
    Type(QStringLiteral("1"));
    Press(Qt::Key_Comma, Qt::KeypadModifier);
    EXPECT_EQ(Entry()->text(), QStringLiteral("1,"));
    SetLocaleCharacters({});
}

TEST_F(EntryLineTest, ExtendedEntryJoinsLinesWithBlanks) {
    Type(QStringLiteral("<<"));
    AnswerNextDialog([](QWidget* dialog) {
        auto* edit = dialog->findChild<QPlainTextEdit*>();
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->toPlainText(), QStringLiteral("<<"));
        edit->setPlainText(QStringLiteral("<< 1\r\n2 +\n>>"));
        static_cast<QDialog*>(dialog)->accept();
    });
    View().OpenExtendedEntry();
    EXPECT_EQ(Entry()->text(), QStringLiteral("<< 1 2 + >>"));
    EXPECT_EQ(Frame().focusWidget(), Entry());
}

TEST_F(EntryLineTest, EditFirstItemTakesLevelOneBack) {
    Enter(QStringLiteral("<< 1 + >> 'p' sto 'p'"));
    Press(Qt::Key_F2);
    EXPECT_EQ(Entry()->text(), QStringLiteral("<< 1 + >>"));
    EXPECT_EQ(Entry()->selectedText(), Entry()->text());
    EXPECT_TRUE(Stack().isEmpty());
    Press(Qt::Key_Return);
    EXPECT_EQ(Stack(), QStringList{"<< 1 + >>"});
}

TEST_F(EntryLineTest, UndoRedoAndTheClipboard) {
    Enter(QStringLiteral("1 2"));
    Type(QStringLiteral("+"));
    QAction* undo = Frame().Action(kEditUndo);
    QAction* redo = Frame().Action(kEditRedo);
    EXPECT_FALSE(redo->isEnabled());
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Stack(), (QStringList{"1", "2"}));
    EXPECT_TRUE(redo->isEnabled());
    Press(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Stack(), QStringList{"3"});
    EXPECT_TRUE(undo->isEnabled());

    QApplication::clipboard()->setText(QStringLiteral("40 2"));
    Press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Entry()->text(), QStringLiteral("40 2"));
    Press(Qt::Key_A, Qt::NoModifier);  // typed text, not select-all
    Entry()->selectAll();
    Press(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("40 2a"));
    EXPECT_EQ(Entry()->text(), QString());
}

}  // namespace
}  // namespace tarsel::ui::testing

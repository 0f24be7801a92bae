// What runs on the calculation thread while the window goes on: program dialogs answered
// by the user, Ctrl+Break, keys typed meanwhile, and closing during a long line.
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <functional>
#include <utility>
#include <vector>

#include "WindowFixture.h"
#include "ui/ProgramDialogs.h"

namespace tarsel::ui::testing {
namespace {

using CalculationThreadTest = WindowTest;

// Each AnswerNextDialog handler answers the next dialog that the line opens. The stack checks
// right after each Enter rely on the line ending only once its dialog has been answered.
TEST_F(CalculationThreadTest, ProgramDialogsWaitForTheirAnswers) {
    AnswerNextDialog([](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Program Input"));
        EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("Prompt"))->text(),
                  QStringLiteral("Name?"));
        auto* edit = dialog->findChild<QLineEdit*>();
        // With a plain default text, the cursor starts after its last character: "abc" gives
        // position 3, so the typed "xyz" lands after it and the string pushed is "abcxyz".
        EXPECT_EQ(edit->cursorPosition(), 3);
        QTest::keyClicks(edit, QStringLiteral("xyz"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    Enter(QStringLiteral("\"Name?\" \"abc\" input"));
    EXPECT_EQ(Stack(), QStringList{"\"abcxyz\""});

    AnswerNextDialog([](QWidget* dialog) {
        // Given as { "abc" 2 }, the 2 puts the cursor at 0-based position 1, that is, the second
        // position counted from 1.
        EXPECT_EQ(dialog->findChild<QLineEdit*>()->cursorPosition(), 1);
        // Rejecting is the user's Cancel. The expected stack afterwards holds the default text
        // alone.
        static_cast<QDialog*>(dialog)->reject();
    });
    Enter(QStringLiteral("clear \"Name?\" { \"abc\" 2 } input"));
    EXPECT_EQ(Stack(), QStringList{"\"abc\""});

    AnswerNextDialog([](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Program Choice"));
        auto* list = dialog->findChild<QListWidget*>();
        EXPECT_EQ(list->count(), 2);
        EXPECT_EQ(list->item(1)->text(), QStringLiteral("two"));
        // The 1 given to choose selects the first item, which the list shows as row 0.
        EXPECT_EQ(list->currentRow(), 0);
        list->setCurrentRow(1);
        // Accepting row 1 leaves the chosen item's value 2 and a 1 for an accepted choice. A
        // rejected choose leaves only 0.
        static_cast<QDialog*>(dialog)->accept();
    });
    Enter(QStringLiteral("clear \"Pick\" { { \"one\" 1 } { \"two\" 2 } } 1 choose"));
    EXPECT_EQ(Stack(), (QStringList{"2", "1"}));

    AnswerNextDialog([](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
    Enter(QStringLiteral("clear \"Pick\" { 1 2 3 } 2 choose"));
    EXPECT_EQ(Stack(), QStringList{"0"});

    AnswerNextDialog([](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Program Message"));
        EXPECT_EQ(box->text(), QStringLiteral("Hello"));
        box->accept();
    });
    Enter(QStringLiteral("clear \"Hello\" msgbox"));
    EXPECT_TRUE(Stack().isEmpty());
    // After the message box is closed, the status line is back at its idle text.
    EXPECT_EQ(Status(), QStringLiteral("For Help, press F1"));
}

// Ctrl+Break reaches Qt under X11 as a key without a key code, known only by its keysym;
// laptops without a Break key have the Stop button.
TEST_F(CalculationThreadTest, CtrlBreakAndStopEndARunawayLineWhileTheWindowAnswers) {
    // The loop never ends. If iferr caught the break, its then clause would push 2, so a stack
    // still at "1" afterwards shows that a user's break passes through iferr.
    const QString runaway = QStringLiteral("iferr do 0 until 0 end then 2 end");
    // The event is built once and sent by reference, both on each pass and again after the loop.
    QKeyEvent breakKey(QEvent::KeyPress, 0, Qt::ControlModifier, 0x6e, 0xff6b, 0x4);
    const std::function<void()> stops[] = {
        [&] { QApplication::sendEvent(Entry(), &breakKey); },
        [&] {
            QTest::mouseClick(Frame().findChild<QToolButton*>(QStringLiteral("StopButton")),
                              Qt::LeftButton);
        },
    };
    // A known stack that the stopped line must leave as it was.
    Enter(QStringLiteral("1"));
    for (const auto& stop : stops) {
        Entry()->setText(runaway);
        QTest::keyClick(Entry(), Qt::Key_Return);
        // Return comes back while the line still runs on the calculation thread.
        EXPECT_TRUE(TheEngine().IsBusy());
        // The window repaints, resizes and takes keys meanwhile; the Stop button shows.
        EXPECT_TRUE(QTest::qWaitFor([this] { return Frame().Status().ShowsStop(); }, 2000));
        const QSize size = Frame().size();
        // A resize that takes effect while the engine is busy shows that the window's event loop
        // goes on.
        Frame().resize(size + QSize(40, 30));
        EXPECT_TRUE(QTest::qWaitFor([&] { return Frame().size() == size + QSize(40, 30); }, 2000));
        EXPECT_TRUE(TheEngine().IsBusy());

        stop();
        ASSERT_TRUE(WaitIdle(5000));
        EXPECT_EQ(Status(), QStringLiteral("DO error:  Calculation stopped at user's request."));
        // The stopped line's text stays in the entry, so it can be edited and run again.
        EXPECT_EQ(Entry()->text(), runaway);
        EXPECT_EQ(Stack(), QStringList{"1"});
        EXPECT_FALSE(Frame().Status().ShowsStop());
    }

    // A break while nothing runs does not reach the next line.
    QApplication::sendEvent(Entry(), &breakKey);
    // The loop runs from 1 to 2, so it pushes 3 twice after the earlier 1. A break left pending
    // would have stopped it.
    Enter(QStringLiteral("1 2 start 3 next"));
    EXPECT_EQ(Stack(), (QStringList{"1", "3", "3"}));
}

TEST_F(CalculationThreadTest, KeysTypedDuringALineTakeEffectAfterIt) {
    Enter(QStringLiteral("3"));
    // The wait keeps the engine busy for 0.3 s, long enough to type during it.
    Entry()->setText(QStringLiteral("0.3 wait"));
    QTest::keyClick(Entry(), Qt::Key_Return);
    ASSERT_TRUE(TheEngine().IsBusy());
    // Keys typed while the line runs do not change the entry. They are applied after the line: 12
    // is entered and + adds it to the 3, giving 15.
    QTest::keyClicks(Entry(), QStringLiteral("12+"));
    EXPECT_EQ(Entry()->text(), QStringLiteral("0.3 wait"));
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Stack(), QStringList{"15"});
    EXPECT_EQ(Entry()->text(), QString());
}

// Closing the window and the end of the desktop session both stop an endless line first,
// then ask about the changes.
TEST_F(CalculationThreadTest, ClosingOrTheSessionsEndStopsTheLineThenAsksAboutChanges) {
    const std::vector<std::pair<const char*, std::function<bool(CMainFrame&)>>> ends = {
        {"close",
         [](CMainFrame& frame) {
             // close returns before the window is hidden, so the end counts as done only once it
             // hides within 5 s.
             frame.close();
             return QTest::qWaitFor([&frame] { return !frame.isVisible(); }, 5000);
         }},
        {"session end", [](CMainFrame& frame) { return frame.EndOfDesktopSession(true); }},
    };
    for (const auto& [name, end] : ends) {
        SCOPED_TRACE(name);
        // Each pass needs a window of its own, since the previous pass ended the one before.
        CloseWindow();
        OpenWindow();
        Entry()->setText(QStringLiteral("do 0 until 0 end"));
        QTest::keyClick(Entry(), Qt::Key_Return);
        // The Stop button showing means the endless line is really running before the end is asked
        // for.
        ASSERT_TRUE(QTest::qWaitFor([this] { return Frame().Status().ShowsStop(); }, 2000));
        bool asked = false;
        AnswerNextDialog([&asked](QWidget* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->text(), QStringLiteral("Save changes to Untitled?"));
            asked = true;
            // No drops the changes, so the end can go on.
            box->button(QMessageBox::No)->click();
        });
        EXPECT_TRUE(end(Frame()));
        EXPECT_TRUE(asked);
        EXPECT_FALSE(TheEngine().IsBusy());
        // The status shows that the line was stopped before the question came.
        EXPECT_EQ(Status(), QStringLiteral("DO error:  Calculation stopped at user's request."));
    }
}

// The calculation thread's stack holds far deeper recursion than a main thread's 1000
// levels; beyond its limit a line fails cleanly.
TEST_F(CalculationThreadTest, ProgramsRecurseAsDeepAsTheThreadAllows) {
    // r subtracts 1 and calls itself while the result is above 0, so 2500 r recurses about 2500
    // levels deep before leaving 0.
    Enter(QStringLiteral("<< 1 - dup 0 > 'r' ift >> 'r' sto"));
    Enter(QStringLiteral("2500 r"));
    EXPECT_EQ(Stack(), QStringList{"0"});
    // An r that calls itself unconditionally recurses past the thread's limit. The line fails, and
    // the 0 already on the stack stays.
    Enter(QStringLiteral("<< r >> 'r' sto r"));
    EXPECT_TRUE(Status().endsWith(QStringLiteral(" error:  Internal Tarsel error.")))
        << Status().toStdString();
    EXPECT_EQ(Stack(), QStringList{"0"});
}

TEST_F(CalculationThreadTest, OffClosesTheWindowAfterItsLine) {
    AnswerNextDialog([](QWidget* dialog) {
        // Off asks about the unsaved changes. No lets the window close without saving.
        qobject_cast<QMessageBox*>(dialog)->button(QMessageBox::No)->click();
    });
    Enter(QStringLiteral("1 off 2"));
    EXPECT_TRUE(QTest::qWaitFor([this] { return !Frame().isVisible(); }, 5000)) << "still open";
}

}  // namespace
}  // namespace tarsel::ui::testing

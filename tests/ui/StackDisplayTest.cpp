// The stack display: labelled rows from level 1 upward, continuation rows, the page of
// empty rows above a short stack, scrolling a deep one, and copying a level.
#include <QApplication>
#include <QClipboard>
#include <QScrollBar>

#include "WindowFixture.h"

namespace tarsel::ui::testing {
namespace {

using StackDisplayTest = WindowTest;

// An empty stack still fills at least a page of rows, labelled from the top down. For example,
// with 8 rows, row 0 is labelled "  8:" and row 7 is "  1:". Every row has level 0, meaning no
// object, and no text.
TEST_F(StackDisplayTest, AnEmptyStackShowsAPageOfLabelledRows) {
    const QList<CStackDisplay::Row> rows = Display()->VisibleRows();
    ASSERT_GE(rows.size(), Display()->PageRows());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const qint64 level = rows.size() - i;  // from the top down to level 1
        // "%3lld" pads the number to three places, so level 1 reads "  1:". A number of more than
        // three digits takes its full width, as "100000:" does in the deep-stack test.
        EXPECT_EQ(rows[i].label, QString::asprintf("%3lld:", static_cast<long long>(level)));
        EXPECT_EQ(rows[i].level, 0);
        EXPECT_TRUE(rows[i].text.isEmpty());
    }
}

// The matrix at level 2 takes three rows. Only its first row has a label, while its continuation
// rows have an empty label but the same level, so each of them belongs to level 2.
TEST_F(StackDisplayTest, TextsOfSeveralLinesTakeContinuationRows) {
    Enter(QStringLiteral("\"top\" [[1][2][3]] 7"));
    const QList<CStackDisplay::Row> rows = Display()->VisibleRows();
    ASSERT_GE(rows.size(), 5);
    // Level 1 is drawn at the bottom, so the last five rows hold levels 3 down to 1.
    const auto bottom = rows.mid(rows.size() - 5);
    const QStringList labels = {"  3:", "  2:", "", "", "  1:"};
    // Every matrix row but the last keeps a trailing space, and the comparisons are exact, so
    // those spaces are part of what is checked.
    const QStringList texts = {"\"top\"", "[[1] ", "[2] ", "[3]]", "7"};
    const QList<qint64> levels = {3, 2, 2, 2, 1};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(bottom[i].label, labels[i]);
        EXPECT_EQ(bottom[i].text, texts[i]);
        EXPECT_EQ(bottom[i].level, levels[i]);
    }
    // The row just above level 3 is the first empty one: it is labelled "  4:" and has level 0.
    EXPECT_EQ(rows[rows.size() - 6].label, QStringLiteral("  4:"));
    EXPECT_EQ(rows[rows.size() - 6].level, 0);
}

// Any row of a level copies the whole object in its plain form; an empty row copies nothing.
TEST_F(StackDisplayTest, CopyTakesTheSelectedLevel) {
    // The line leaves the matrix at level 2 and 2/3 at level 1, with the display fixed to 2
    // digits.
    Enter(QStringLiteral("[[1][2][3]] 2 3 / 2 fix"));
    Display()->setFocus();
    Display()->Select(CStackDisplay::RowPosition{2, 1});
    QAction* copy = Frame().Action(kEditCopy);
    EXPECT_TRUE(copy->isEnabled());
    QTest::keyClick(Display(), Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("[[1][2][3]]"));
    QTest::keyClick(Display(), Qt::Key_Down);  // the next rows: the matrix, then level 1
    QTest::keyClick(Display(), Qt::Key_Down);
    EXPECT_EQ(Display()->SelectedLevel(), 1);
    QTest::keyClick(Display(), Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(WaitIdle());
    // The clipboard gets 2/3 at full precision while the display shows "0.67", so Copy takes the
    // level's plain form, not its displayed text.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("6.66666666666667E-1"));
    EXPECT_EQ(Stack().back(), QStringLiteral("0.67"));

    // Position {5, 0} is an empty row, so no level is selected and Copy is disabled.
    Display()->Select(CStackDisplay::RowPosition{5, 0});
    EXPECT_EQ(Display()->SelectedLevel(), 0);
    EXPECT_FALSE(copy->isEnabled());
}

// The loop pushes 1 through 100000, making the stack 100000 levels deep. The view opens scrolled
// to its maximum, with level 1 (100000) last and 99999 just above it.
TEST_F(StackDisplayTest, ADeepStackShowsLevelOneAndScrollsToItsTop) {
    Enter(QStringLiteral("1 100000 for k k next"));
    QList<CStackDisplay::Row> rows = Display()->VisibleRows();
    EXPECT_EQ(rows.back().label, QStringLiteral("  1:"));
    EXPECT_EQ(rows.back().text, QStringLiteral("100000"));
    EXPECT_EQ(rows[rows.size() - 2].text, QStringLiteral("99999"));
    QScrollBar* bar = Display()->verticalScrollBar();
    EXPECT_EQ(bar->value(), bar->maximum());

    bar->setValue(0);
    // Rows near the top may fill in only after the scroll, so the test waits until the first row
    // has text. That row is level 100000 and holds 1.
    EXPECT_TRUE(
        QTest::qWaitFor([this] { return !Display()->VisibleRows().front().text.isEmpty(); }));
    rows = Display()->VisibleRows();
    EXPECT_EQ(rows.front().label, QStringLiteral("100000:"));
    EXPECT_EQ(rows.front().text, QStringLiteral("1"));

    // The keyboard reaches the bottom again, and a new line scrolls level 1 into view.
    Display()->setFocus();
    QTest::keyClick(Display(), Qt::Key_End);
    EXPECT_TRUE(
        QTest::qWaitFor([this] { return Display()->VisibleRows().back().text == "100000"; }));
    // Starting from halfway down, "+" replaces 100000 and 99999 with 199999, and the view scrolls
    // back to its maximum.
    bar->setValue(bar->maximum() / 2);
    Enter(QStringLiteral("+"));
    EXPECT_EQ(Display()->VisibleRows().back().text, QStringLiteral("199999"));
    EXPECT_EQ(bar->value(), bar->maximum());
}

TEST_F(StackDisplayTest, FontSizeIsHeldToSixToSixteenPoints) {
    // Each pair is a stored font size and the size the display uses: 40 is held to 16, 2 is raised
    // to 6, and 11 is kept.
    const int sizes[][2] = {{40, 16}, {2, 6}, {11, 11}};
    for (const auto& size : sizes) {
        WriteSetting(setting::kFontSize, size[0]);
        EXPECT_EQ(StackFontPointSize(), size[1]);
        // Reopening the window builds the display from the stored size, so the check covers a
        // window opened with that setting.
        CloseWindow();
        OpenWindow();
        EXPECT_EQ(Display()->font().pointSize(), size[1]);
        EXPECT_TRUE(Display()->font().bold());
    }
}

}  // namespace
}  // namespace tarsel::ui::testing

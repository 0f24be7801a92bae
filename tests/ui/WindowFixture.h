// A fresh main window over a fresh calculator for each test, with a new settings store,
// driven through its real widgets.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "ui/CommandEdit.h"
#include "ui/Engine.h"
#include "ui/InputQueue.h"
#include "ui/MainFrame.h"
#include "ui/Settings.h"
#include "ui/StackDisplay.h"
#include "ui/StatusLine.h"
#include "ui/TarselView.h"

// Texts in failure messages as texts.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& texts, std::ostream* out) {
    *out << '{';
    for (const QString& text : texts) {
        *out << ' ';
        PrintTo(text, out);
    }
    *out << " }";
}

namespace tarsel::ui::testing {

class WindowTest : public ::testing::Test {
protected:
    WindowTest() {
        UseIniFile(false);
        OpenSettings()->clear();
    }
    ~WindowTest() override { CloseWindow(); }

    // Opens the window; a test that wants other settings writes them first.
    void OpenWindow() {
        engine_ = std::make_unique<Engine>(IsOn(setting::kThousandsSeparator));
        frame_ = std::make_unique<CMainFrame>(*engine_);
        frame_->show();
        frame_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(frame_.get()));
        EXPECT_TRUE(WaitIdle());
    }
    void CloseWindow() {
        frame_.reset();
        engine_.reset();
    }
    void SetUp() override { OpenWindow(); }

    Engine& TheEngine() { return *engine_; }
    CMainFrame& Frame() { return *frame_; }
    CTarselView& View() { return frame_->View(); }
    CCommandEdit* Entry() { return View().EntryLine(); }
    CStackDisplay* Display() { return View().StackDisplay(); }
    QString Status() { return frame_->Status().Text(); }

    // Until the calculator is idle and nothing waits for it.
    bool WaitIdle(int timeout = 20000) {
        return QTest::qWaitFor([this] { return !engine_->IsBusy() && frame_->Input().IsEmpty(); },
                               timeout);
    }
    // Types `keys` into the entry line, one key at a time, and waits for what they run.
    void Type(const QString& keys) {
        QTest::keyClicks(Entry(), keys);
        ASSERT_TRUE(WaitIdle());
    }
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(Entry(), key, modifiers);
        ASSERT_TRUE(WaitIdle());
    }
    // Puts a line into the entry line as a paste would, and presses Enter. (Typed key by
    // key, an operator after a number would run at once.)
    void Enter(const QString& line) {
        Entry()->setText(line);
        Press(Qt::Key_Return);
    }
    // The stack as the display shows it, deepest visible level first, a level's lines
    // joined by line breaks.
    QStringList Stack() {
        QStringList levels;
        qint64 last = 0;
        for (const CStackDisplay::Row& row : Display()->VisibleRows()) {
            if (row.level == 0) continue;
            if (row.level == last) {
                levels.back() += u'\n' + row.text;
            } else {
                levels.push_back(row.text);
            }
            last = row.level;
        }
        return levels;
    }
    // Answers the next modal dialog that opens with `answer`, which gets the dialog.
    void AnswerNextDialog(std::function<void(QWidget*)> answer) {
        auto* timer = new QTimer(frame_.get());
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, answer] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                timer->stop();
                timer->deleteLater();
                answer(dialog);
            }
        });
        timer->start();
    }

private:
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<CMainFrame> frame_;
};

}  // namespace tarsel::ui::testing

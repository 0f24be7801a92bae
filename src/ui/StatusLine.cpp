/*
 * Keeps the label on the stored text until a calculation has been busy for 150 ms. Then the
 * single-shot timer shows the Stop button and the busy message, and takes the wait cursor unless a
 * dialog is asking. SetBusy(false) cancels the timer, hides Stop and brings the stored text back.
 * UpdateBusySigns alone pushes or pops the application's override cursor, and waitCursor_ keeps
 * each push paired with one pop.
 */
#include "ui/StatusLine.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QToolButton>

namespace tarsel::ui {
namespace {

// Shorter calculations show no sign of being busy: the cursor would only flicker.
constexpr int kMomentMilliseconds = 150;

}  // namespace

StatusLine::StatusLine(QAction* stop, QWidget* parent)
    : QStatusBar(parent), label_(new QLabel(this)), stop_(new QToolButton(this)) {
    setObjectName(QStringLiteral("StatusLine"));
    label_->setObjectName(QStringLiteral("StatusText"));
    label_->setTextFormat(Qt::PlainText);
    addWidget(label_, 1);
    stop_->setDefaultAction(stop);
    stop_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    stop_->setFocusPolicy(Qt::NoFocus);
    stop_->setObjectName(QStringLiteral("StopButton"));
    addPermanentWidget(stop_);
    stop_->hide();
    delay_.setSingleShot(true);
    delay_.setInterval(kMomentMilliseconds);
    connect(&delay_, &QTimer::timeout, this, &StatusLine::ShowBusy);
}

StatusLine::~StatusLine() {
    // The override cursor belongs to the whole application, so a status line destroyed during a
    // long calculation must pop the cursor it pushed.
    if (waitCursor_) QApplication::restoreOverrideCursor();
}

void StatusLine::SetText(const QString& text) {
    text_ = text;
    UpdateBusySigns();
}

QString StatusLine::Text() const {
    return label_->text();
}

void StatusLine::SetBusy(bool busy) {
    if (busy) {
        delay_.start();
        return;
    }
    delay_.stop();
    stop_->hide();
    busyLong_ = false;
    UpdateBusySigns();
}

void StatusLine::SetAsking(bool asking) {
    asking_ = asking;
    UpdateBusySigns();
}

void StatusLine::ShowBusy() {
    stop_->show();
    busyLong_ = true;
    UpdateBusySigns();
}

// A line that runs long says so, with the wait cursor, except while the program waits
// for the user in a dialog.
void StatusLine::UpdateBusySigns() {
    const bool wanted = busyLong_ && !asking_;
    // text_ still takes new texts while the busy message shows; they appear once busy ends or a
    // dialog asks.
    label_->setText(wanted ? tr("Calculating\u2026 Ctrl+Break or Stop ends it.") : text_);
    // Override cursors stack, so pushing on every call would need as many restores; returning when
    // nothing changed keeps one push per pop.
    if (wanted == waitCursor_) return;
    if (wanted) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
    waitCursor_ = wanted;
}

bool StatusLine::ShowsStop() const {
    return stop_->isVisible();
}

}  // namespace tarsel::ui

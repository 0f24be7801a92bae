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
    : QStatusBar(parent), text_(new QLabel(this)), stop_(new QToolButton(this)) {
    setObjectName(QStringLiteral("StatusLine"));
    text_->setObjectName(QStringLiteral("StatusText"));
    text_->setTextFormat(Qt::PlainText);
    addWidget(text_, 1);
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
    if (waitCursor_) QApplication::restoreOverrideCursor();
}

void StatusLine::SetText(const QString& text) {
    text_->setText(text);
}

QString StatusLine::Text() const {
    return text_->text();
}

void StatusLine::SetBusy(bool busy) {
    if (busy) {
        delay_.start();
        return;
    }
    delay_.stop();
    stop_->hide();
    busyLong_ = false;
    UpdateCursor();
}

void StatusLine::SetAsking(bool asking) {
    asking_ = asking;
    UpdateCursor();
}

void StatusLine::ShowBusy() {
    // The next state replaces this with the line's outcome.
    text_->setText(tr("Calculating\u2026 Ctrl+Break or Stop ends it."));
    stop_->show();
    busyLong_ = true;
    UpdateCursor();
}

void StatusLine::UpdateCursor() {
    const bool wanted = busyLong_ && !asking_;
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

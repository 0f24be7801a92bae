// "Program Input": a running program's question for one line of text.
#pragma once

#include <QDialog>

class QLineEdit;

namespace tarsel::ui {

class CInputDialog : public QDialog {
    Q_OBJECT

public:
    // `caret` 0 puts the caret at the end of `text`, n > 0 before its n-th character.
    CInputDialog(const QString& prompt, const QString& text, int caret, QWidget* parent);
    QString Text() const;

private:
    QLineEdit* edit_;
};

}  // namespace tarsel::ui

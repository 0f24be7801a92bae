// "Extended Entry": a large multi-line editor for the entry line's text, where Enter
// starts a new line (Ctrl+Enter is OK).
#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace tarsel::ui {

class CEditDialog : public QDialog {
    Q_OBJECT

public:
    CEditDialog(const QString& text, QWidget* parent);
    QString Text() const;

private:
    QPlainTextEdit* edit_;
};

}  // namespace tarsel::ui

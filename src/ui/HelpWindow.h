// The program's help: a short guide to the window and a searchable reference of every
// built-in command, generated from the same command table the calculator runs.
#pragma once

#include <QWidget>

class QLineEdit;
class QListWidget;
class QTextBrowser;

namespace tarsel::ui {

class CHelpWindow : public QWidget {
    Q_OBJECT

public:
    explicit CHelpWindow(QWidget* parent = nullptr);

    // Shows the guide, with the search field cleared.
    void ShowTopics();
    // Shows the entry of the command `name` (case of A..Z ignored); a name that is no
    // command is put into the search field instead, so that near matches show.
    void ShowCommand(const QString& name);

    QLineEdit* SearchField() const { return search_; }
    QListWidget* Topics() const { return topics_; }
    QTextBrowser* Page() const { return page_; }

private:
    void Filter(const QString& text);
    void ShowSelected();
    void Present();

    QLineEdit* search_;
    QListWidget* topics_;
    QTextBrowser* page_;
};

}  // namespace tarsel::ui

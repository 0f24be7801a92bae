// "Program Choice": a running program's list to pick one item from.
#pragma once

#include <QDialog>
#include <optional>

class QListWidget;

namespace tarsel::ui {

class CChooseDialog : public QDialog {
    Q_OBJECT

public:
    // `preselected` is the index selected first; none when negative.
    CChooseDialog(const QString& prompt, const QStringList& items, int preselected,
                  QWidget* parent);
    // The selected index; nothing when no item is selected.
    std::optional<int> Selection() const;

private:
    QListWidget* list_;
};

}  // namespace tarsel::ui

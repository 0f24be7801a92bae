/*
 * Builds the editor for the custom tool bar's buttons and keeps them in a list widget. Each row is
 * tagged with its tool type, and a final empty row marks the end of the bar. The add slots insert
 * in front of the selected row and then select the row after the new one. Remove and the move
 * slots act only on a real button, found through SelectedButton. Tools reads the rows back in
 * their current order and leaves out the end entry.
 */
#include "ui/ToolBarPage.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>

#include "ui/CommandCatalog.h"
#include "ui/DialogParts.h"

namespace tarsel::ui {
namespace {

// Item data role holding each row's tool type, or kEndEntry for the closing row; Tools and
// SelectedButton tell the end entry apart by this role, not by its empty text.
constexpr int kTypeRole = Qt::UserRole;

// Every command of the table lies within reach of the drop-down without much scrolling.
constexpr int kVisibleCommands = 24;

// The item is returned without an owner; QListWidget takes ownership once it is added or inserted.
QListWidgetItem* Entry(const QString& text, int type) {
    auto* item = new QListWidgetItem(text);
    item->setData(kTypeRole, type);
    return item;
}

}  // namespace

CToolBarPage::CToolBarPage(const CustomToolList& tools, QWidget* parent)
    : QWidget(parent),
      command_(new QComboBox(this)),
      text_(new QLineEdit(this)),
      list_(new QListWidget(this)) {
    setObjectName(QStringLiteral("CustomToolBar"));
    // Editable so that any name can be typed, while NoInsert keeps typed names out of the
    // drop-down's list of commands.
    command_->setEditable(true);
    command_->setInsertPolicy(QComboBox::NoInsert);
    command_->setMaxVisibleItems(kVisibleCommands);
    const CommandCatalog& commands = CommandCatalog::Instance();
    for (int i = 0; i < commands.Count(); ++i) command_->addItem(commands.At(i).name);
    command_->setWhatsThis(tr("The command a new command button runs: choose a built-in "
                              "command or type any name, such as a stored program's."));
    text_->setWhatsThis(tr("The text a new text button types into the entry line."));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setWhatsThis(tr("The buttons of the custom tool bar from top to bottom. New "
                           "buttons go in front of the selected entry; the empty entry at the "
                           "end stands for the end of the bar."));

    // Algorithm of the page's opening: the buttons, then the end entry, selected.
    for (const CCustomTool& tool : tools) list_->addItem(Entry(tool.text, tool.type));
    // The end entry must stay the last row: Add uses count() - 1 as the default insert position,
    // and MoveDown relies on it.
    list_->addItem(Entry(QString(), kEndEntry));
    // Starting on the end entry makes the first additions append at the end of the bar.
    list_->setCurrentRow(list_->count() - 1);

    // `action` is a member-function pointer, so each button calls one slot of this page; the
    // lambda only saves repeating the same setup for every button.
    const auto button = [this](const QString& text, const QString& whatsThis, auto action) {
        auto* push = new QPushButton(text, this);
        push->setAutoDefault(false);  // Enter keeps closing the sheet with OK
        push->setWhatsThis(whatsThis);
        connect(push, &QPushButton::clicked, this, action);
        return push;
    };
    // Column 0 holds the inputs, column 1 the add and remove buttons, and column 2 the list, which
    // spans rows 1 to 6 with the move buttons beneath it.
    auto* layout = new QGridLayout(this);
    auto* commandLabel = new QLabel(tr("C&ommand:"), this);
    commandLabel->setBuddy(command_);
    auto* textLabel = new QLabel(tr("&Text to Insert:"), this);
    textLabel->setBuddy(text_);
    auto* listLabel = new QLabel(tr("Selected &Buttons:"), this);
    listLabel->setBuddy(list_);
    layout->addWidget(commandLabel, 0, 0);
    layout->addWidget(command_, 1, 0);
    layout->addWidget(textLabel, 2, 0);
    layout->addWidget(text_, 3, 0);
    layout->addWidget(listLabel, 0, 2);
    layout->addWidget(list_, 1, 2, 6, 1);
    layout->addWidget(button(tr("Add &Command ->"), tr("Adds a button that runs the command."),
                             &CToolBarPage::AddCommand),
                      1, 1);
    layout->addWidget(button(tr("Add &Separator ->"), tr("Adds a gap between buttons."),
                             &CToolBarPage::AddSeparator),
                      2, 1);
    layout->addWidget(button(tr("&Insert Text ->"),
                             tr("Adds a button that types the text into the entry line."),
                             &CToolBarPage::InsertText),
                      3, 1);
    layout->addWidget(button(tr("<- &Remove Button"), tr("Removes the selected button."),
                             &CToolBarPage::Remove),
                      5, 1);
    auto* moves = new QHBoxLayout;
    moves->addWidget(button(tr("Move &Up"), tr("Moves the selected button one place up."),
                            &CToolBarPage::MoveUp));
    moves->addWidget(button(tr("Move &Down"), tr("Moves the selected button one place down."),
                            &CToolBarPage::MoveDown));
    layout->addLayout(moves, 7, 2);
    // The stretching empty row 4 pushes the Remove button away from the add buttons.
    layout->setRowStretch(4, 1);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(2, 1);
    // Delete in the list removes, as the button does.
    auto* remove = new QShortcut(QKeySequence::Delete, list_, nullptr, nullptr, Qt::WidgetShortcut);
    connect(remove, &QShortcut::activated, this, &CToolBarPage::Remove);
    setMinimumSize(DialogUnits(*this, 289, 87));
}

// The end entry is skipped by its type, so it works wherever it sits; every other row becomes a
// tool with its text and type.
CustomToolList CToolBarPage::Tools() const {
    CustomToolList tools;
    for (int row = 0; row < list_->count(); ++row) {
        const QListWidgetItem* item = list_->item(row);
        const int type = item->data(kTypeRole).toInt();
        if (type != kEndEntry) tools.push_back({item->text(), type});
    }
    return tools;
}

void CToolBarPage::AddCommand() {
    Add({command_->currentText(), kToolCommand});
}

void CToolBarPage::AddSeparator() {
    Add({QString::fromLatin1(kSeparatorText), kToolSeparator});
}

void CToolBarPage::InsertText() {
    Add({text_->text(), kToolText});
}

// Nothing is checked: an empty text makes an empty button, as the user asked.
void CToolBarPage::Add(const CCustomTool& tool) {
    // The new row goes in front of the selected one, which can be the end entry, so it lands at
    // the end of the bar.
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    // Without a selection the button goes at the end of the bar.
    const int row = selected.isEmpty() ? list_->count() - 1 : list_->row(selected.front());
    QListWidgetItem* item = Entry(tool.text, tool.type);
    list_->insertItem(row, item);
    list_->scrollToItem(item, QAbstractItemView::PositionAtTop);
    // Keeps the previously selected entry selected so that repeated adds come out in order. For
    // example, with [A, B, end] and B at row 1, adding X gives [A, X, B, end] and selects row 2,
    // which is B again.
    Select(row + 1);
}

int CToolBarPage::SelectedButton() const {
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    if (selected.isEmpty()) return -1;
    const QListWidgetItem* item = selected.front();
    // Both no selection and a selected end entry give -1, so callers need to check only row < 0.
    return item->data(kTypeRole).toInt() == kEndEntry ? -1 : list_->row(item);
}

void CToolBarPage::Select(int row) {
    list_->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
}

// After takeItem the row holds the next entry, at worst the end entry, so the selection moves down
// instead of vanishing.
void CToolBarPage::Remove() {
    const int row = SelectedButton();
    if (row < 0) return;
    delete list_->takeItem(row);
    Select(row);
}

void CToolBarPage::MoveUp() {
    const int row = SelectedButton();
    // Covers both -1 (nothing movable is selected) and row 0, which cannot move higher.
    if (row <= 0) return;
    list_->insertItem(row - 1, list_->takeItem(row));
    Select(row - 1);
}

void CToolBarPage::MoveDown() {
    const int row = SelectedButton();
    // The last button stays in front of the end entry.
    if (row < 0 || row >= list_->count() - 2) return;
    list_->insertItem(row + 1, list_->takeItem(row));
    Select(row + 1);
}

}  // namespace tarsel::ui

/*
 * A help window whose list rows store, under kPositionRole, their index into CommandReference(),
 * or kGuide for the guide row at the top. Whenever the current row changes, ShowSelected rebuilds
 * the page as HTML from that entry. Filter hides the rows that do not match the search text and,
 * if the current row is hidden or there is none, moves it to the first visible row, which again
 * calls ShowSelected. ShowTopics and ShowCommand set the search text and the current row, then
 * call Present. The indexes are stored once, when the list is built, so they follow the order of
 * the reference at that moment.
 */
#include "ui/HelpWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QShortcut>
#include <QSplitter>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "engine/CommandHelp.h"
#include "ui/DialogParts.h"
#include "ui/Icons.h"

namespace tarsel::ui {
namespace {

// List entries carry the command's position in the reference; the guide has none.
constexpr int kGuide = -1;
constexpr int kPositionRole = Qt::UserRole;

// A string_view need not end in a null character, so its size is passed explicitly.
QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString GuideHtml() {
    // The whole page is one translatable string, so translators see it in one piece.
    return CHelpWindow::tr(
        "<h2>Using Tarsel</h2>"
        "<p>Tarsel is an RPN calculator: objects are put on a stack, and commands take "
        "their arguments from it and leave their results on it. Level 1 is the bottom line "
        "of the stack display.</p>"
        "<p>Type an entry line and press <b>Enter</b>: numbers, strings in quotes, names "
        "in apostrophes, lists in { }, vectors and matrices in [ ], programs in &laquo; "
        "&raquo; and commands, separated by blanks, run from left to right. When a line "
        "fails, the stack is as it was before it and the status line tells why.</p>"
        "<h3>Keys</h3><table cellpadding=2>"
        "<tr><td><b>Enter</b></td><td>runs the entry line; on an empty line, dup</td></tr>"
        "<tr><td><b>Delete</b>, <b>\\</b></td><td>on an empty line, drop and swap</td></tr>"
        "<tr><td><b>+ - * /</b></td><td>enter what is typed and run the operation</td></tr>"
        "<tr><td><b>F2</b></td><td>puts level 1 into the entry line to edit it</td></tr>"
        "<tr><td><b>Ctrl+Z</b>, <b>Ctrl+Y</b></td><td>undo and redo a line</td></tr>"
        "<tr><td><b>Ctrl+Break</b></td><td>stops a long calculation (so does the Stop "
        "button in the status line)</td></tr>"
        "<tr><td><b>F1</b></td><td>in the entry line, the reference entry of the command "
        "at the caret</td></tr>"
        "<tr><td><b>Shift+F1</b></td><td>What's This: click a control to learn what it "
        "does</td></tr>"
        "<tr><td><b>Esc</b></td><td>minimizes the window</td></tr></table>"
        "<h3>Commands</h3><p>Every command is listed at the left; type into the search "
        "field to find one by name, description or category. The Functions menu offers "
        "them by category, the Tools menu inserts symbols, keywords, variables and units, "
        "and View &gt; Options composes the custom tool bar.</p>"
        "<p>The same reference is printed in a terminal by <tt>tarsel-cli --help-command "
        "NAME</tt>.</p>");
}

QString OverloadsHtml(const CommandHelp& help) {
    // A single overload with no types is the marker for a command that takes no fixed arguments.
    if (help.overloads.size() == 1 && help.overloads.front().empty())
        return CHelpWindow::tr("<p>No fixed arguments: the command takes what it needs from "
                               "the stack itself.</p>");
    QString rows;
    for (const auto& types : help.overloads) {
        QStringList cells;
        for (std::string_view type : types) cells.push_back(FromUtf8(type).toHtmlEscaped());
        // Deepest level first, as the stack display shows them from top to bottom.
        rows += QStringLiteral("<tr><td>%1</td></tr>").arg(cells.join(QStringLiteral("</td><td>")));
    }
    // The header counts the columns of the first overload. The loop counts down, so an arity of 2
    // gives "Level 2" and then "Level 1", and an arity of 0 gives no header.
    const size_t arity = help.overloads.front().size();
    QString header;
    for (size_t level = arity; level >= 1; --level)
        header += CHelpWindow::tr("<th align=left>Level %1</th>").arg(level);
    return CHelpWindow::tr("<p>Accepted arguments, one overload a row:</p>") +
           QStringLiteral("<table cellpadding=3><tr>%1</tr>%2</table>").arg(header, rows);
}

QString HelpHtml(const CommandHelp& help) {
    const QString result = help.pushesResult
                               ? CHelpWindow::tr("The result is pushed on the stack.")
                               : CHelpWindow::tr("It works on the stack, the variables or the "
                                                 "modes itself.");
    // Every field from the reference is HTML-escaped, because its text is placed inside markup.
    return QStringLiteral("<h2>%1</h2><p>%2</p>")
               .arg(FromUtf8(help.name).toHtmlEscaped(), FromUtf8(help.description).toHtmlEscaped()) +
           CHelpWindow::tr("<p>Category: %1</p>").arg(FromUtf8(help.category).toHtmlEscaped()) +
           OverloadsHtml(help) + QStringLiteral("<p>%1</p>").arg(result) +
           CHelpWindow::tr("<p>Name in HP48 transfer files: <tt>%1</tt></p>")
               .arg(FromUtf8(help.hp48Name).toHtmlEscaped());
}

}  // namespace

CHelpWindow::CHelpWindow(QWidget* parent)
    : QWidget(parent, Qt::Window),
      search_(new QLineEdit(this)),
      topics_(new QListWidget(this)),
      page_(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("Help"));
    setWindowTitle(tr("Tarsel Help"));
    setWindowIcon(ApplicationIcon());
    search_->setPlaceholderText(tr("Search commands"));
    search_->setClearButtonEnabled(true);
    search_->setWhatsThis(tr("Type part of a command's name, description or category to "
                             "list only the commands that match."));
    topics_->setWhatsThis(tr("The guide and every built-in command. Choose one to read it."));
    page_->setWhatsThis(tr("The chosen topic."));

    // The guide is row 0, the row that ShowTopics makes current.
    auto* guide = new QListWidgetItem(tr("Using Tarsel"), topics_);
    guide->setData(kPositionRole, kGuide);
    const auto& reference = CommandReference();
    // The list keeps the reference's order, and each row records its own index so that Filter and
    // ShowSelected can find its entry again.
    for (size_t i = 0; i < reference.size(); ++i) {
        auto* item = new QListWidgetItem(FromUtf8(reference[i].name), topics_);
        item->setData(kPositionRole, static_cast<int>(i));
        item->setToolTip(FromUtf8(reference[i].description));
    }

    auto* searchLabel = new QLabel(tr("&Search:"), this);
    searchLabel->setBuddy(search_);
    auto* left = new QWidget(this);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(searchLabel);
    leftLayout->addWidget(search_);
    leftLayout->addWidget(topics_);
    auto* splitter = new QSplitter(this);
    splitter->addWidget(left);
    splitter->addWidget(page_);
    splitter->setStretchFactor(1, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(splitter);
    resize(DialogUnits(*this, 420, 260));
    // The starting widths are 110 and 310 dialog units, which together fill the window's 420.
    splitter->setSizes({DialogUnits(*this, 110, 0).width(), DialogUnits(*this, 310, 0).width()});

    connect(search_, &QLineEdit::textChanged, this, &CHelpWindow::Filter);
    // A change of the current row is the only thing that shows a topic. Filter's no-match message
    // is the only text set on the page otherwise.
    connect(topics_, &QListWidget::currentItemChanged, this, &CHelpWindow::ShowSelected);
    // Enter in the search field goes on into the list of what it found.
    connect(search_, &QLineEdit::returnPressed, this, [this] { topics_->setFocus(); });
    // Esc closes only this window.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &QWidget::close);
    connect(new QShortcut(QKeySequence::Find, this), &QShortcut::activated, this, [this] {
        search_->setFocus();
        search_->selectAll();
    });
}

void CHelpWindow::ShowTopics() {
    // Clearing the search runs Filter with empty text, which shows every row again before row 0 is
    // made current.
    search_->clear();
    topics_->setCurrentRow(0);
    Present();
    search_->setFocus();
}

void CHelpWindow::ShowCommand(const QString& name) {
    const CommandHelp* help = FindCommandHelp(name.toStdString());
    // An unknown name goes into the search field, so Filter lists the commands whose name,
    // description or category contains it.
    if (!help) {
        search_->setText(name);
        Present();
        search_->setFocus();
        return;
    }
    // Clearing first makes every row visible again, so the command's row can become current
    // without being skipped as hidden.
    search_->clear();
    const QString wanted = FromUtf8(help->name);
    for (int row = 0; row < topics_->count(); ++row) {
        QListWidgetItem* item = topics_->item(row);
        // The guide row is passed over by its position, even if its title equals a command's name.
        if (item->data(kPositionRole).toInt() != kGuide && item->text() == wanted) {
            topics_->setCurrentItem(item);
            topics_->scrollToItem(item, QAbstractItemView::PositionAtCenter);
            break;
        }
    }
    Present();
    topics_->setFocus();
}

void CHelpWindow::Present() {
    // show() alone leaves a minimized window minimized. raise and activateWindow bring the window
    // to the front.
    if (isMinimized()) showNormal();
    show();
    raise();
    activateWindow();
}

void CHelpWindow::Filter(const QString& text) {
    const auto& reference = CommandReference();
    // Empty text shows every row, the guide included. Any other text hides the guide, because it
    // has no fields to match.
    const QString wanted = text.trimmed();
    QListWidgetItem* firstShown = nullptr;
    for (int row = 0; row < topics_->count(); ++row) {
        QListWidgetItem* item = topics_->item(row);
        const int position = item->data(kPositionRole).toInt();
        bool shown = wanted.isEmpty();
        if (!shown && position != kGuide) {
            const CommandHelp& help = reference[static_cast<size_t>(position)];
            // A command is shown when any of the three fields contains the text, ignoring case.
            // For example, "stack" also matches a description that contains "Stack".
            for (const std::string& field : {help.name, help.description, help.category})
                shown = shown || FromUtf8(field).contains(wanted, Qt::CaseInsensitive);
        }
        item->setHidden(!shown);
        if (shown && !firstShown) firstShown = item;
    }
    QListWidgetItem* current = topics_->currentItem();
    // A current row that is still visible stays current. Otherwise the first match becomes
    // current, and ShowSelected shows it.
    if (firstShown && (!current || current->isHidden())) topics_->setCurrentItem(firstShown);
    // When nothing matches, no row is made current, so the message is set on the page directly.
    if (!firstShown) page_->setHtml(tr("<p>No command matches \"%1\".</p>").arg(wanted.toHtmlEscaped()));
}

void CHelpWindow::ShowSelected() {
    const QListWidgetItem* item = topics_->currentItem();
    // A hidden current row is skipped, so it does not overwrite the no-match message.
    if (!item || item->isHidden()) return;
    const int position = item->data(kPositionRole).toInt();
    page_->setHtml(position == kGuide
                       ? GuideHtml()
                       : HelpHtml(CommandReference()[static_cast<size_t>(position)]));
}

}  // namespace tarsel::ui

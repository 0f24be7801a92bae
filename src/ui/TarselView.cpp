/*
 * Builds the view's widgets, lays them out from font metrics, and turns key pad keys, tools,
 * selectors and entry-line signals into lines run on the calculation thread through Engine::Run.
 * Run's second function comes back with the outcome on this object and clears the entry line or
 * reports problems. ExecuteCommand chooses between running a name alone, running the typed entry
 * before it, and typing the name into the entry. UpdateDisplay pushes a ViewState into the
 * selectors and the stack display.
 */
#include "ui/TarselView.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <memory>

#include "engine/StringTable.h"
#include "ui/CommandCatalog.h"
#include "ui/CommandEdit.h"
#include "ui/CommandNumbers.h"
#include "ui/CustomToolBar.h"
#include "ui/EditDialog.h"
#include "ui/Engine.h"
#include "ui/EntryText.h"
#include "ui/InputQueue.h"
#include "ui/KeyPad.h"
#include "ui/QtText.h"
#include "ui/Settings.h"
#include "ui/Sound.h"
#include "ui/StackDisplay.h"

namespace tarsel::ui {
namespace {

// The selectors from the left, with the string-table texts of their items.
struct SelectorInfo {
    // The string-table text holds the selector's items one per line; the constructor splits it on
    // '\n'.
    int textNumber;
    const char* name;
    const char* whatsThis;
};
// The order here is the order of selectors_, of SelectorIndex and of the modes array in
// UpdateDisplay.
constexpr SelectorInfo kSelectors[] = {
    {kTextAngleModes, QT_TRANSLATE_NOOP("CTarselView", "Angle mode"),
     QT_TRANSLATE_NOOP("CTarselView",
                       "How angles are read and shown: degrees, radians or grads.")},
    {kTextCoordinateModes, QT_TRANSLATE_NOOP("CTarselView", "Coordinate mode"),
     QT_TRANSLATE_NOOP("CTarselView",
                       "How complex numbers and vectors are shown: rectangular, polar or "
                       "spherical.")},
    {kTextBases, QT_TRANSLATE_NOOP("CTarselView", "Base"),
     QT_TRANSLATE_NOOP("CTarselView",
                       "The base binary integers are shown in: hexadecimal, decimal, octal or "
                       "binary.")},
    {kTextDisplayModes, QT_TRANSLATE_NOOP("CTarselView", "Number format"),
     QT_TRANSLATE_NOOP("CTarselView",
                       "How reals are shown: standard, or with a fixed number of digits (FIX), "
                       "in scientific (SCI) or engineering (ENG) form. Choosing FIX, SCI or "
                       "ENG uses the number in the entry line, or the default number of "
                       "digits of the options.")},
};

}  // namespace

CTarselView::CTarselView(Engine& engine, InputQueue& input, QWidget* parent)
    : QWidget(parent),
      engine_(engine),
      input_(input),
      display_(new CStackDisplay(engine, this)),
      entry_(new CCommandEdit(this)),
      extendedEntry_(new QPushButton(QStringLiteral("..."), this)) {
    setObjectName(QStringLiteral("View"));
    for (size_t i = 0; i < selectors_.size(); ++i) {
        auto* selector = new QComboBox(this);
        selector->addItems(ToQString(GetString(kSelectors[i].textNumber)).split(u'\n'));
        selector->setAccessibleName(tr(kSelectors[i].name));
        selector->setToolTip(tr(kSelectors[i].name));
        selector->setWhatsThis(tr(kSelectors[i].whatsThis));
        // Selectors never take focus, so typing always stays in the entry line.
        selector->setFocusPolicy(Qt::NoFocus);
        // Every item shows at once, without a scroll bar in the popup.
        selector->setMaxVisibleItems(selector->count());
        // activated comes only from the user's choice, not from setCurrentIndex in UpdateDisplay,
        // so showing a new state runs no mode command.
        connect(selector, &QComboBox::activated, this, [this, i](int item) {
            input_.Act([this, i, item] { ChooseMode(static_cast<int>(i), item); });
        });
        selectors_[i] = selector;
    }
    extendedEntry_->setObjectName(QStringLiteral("ExtendedEntryButton"));
    extendedEntry_->setAccessibleName(tr("Extended entry"));
    extendedEntry_->setToolTip(tr("Extended Entry"));
    extendedEntry_->setWhatsThis(tr("Opens the entry line in a large editor of several lines, "
                                    "for long programs. Its line breaks become blanks."));
    extendedEntry_->setFocusPolicy(Qt::NoFocus);
    connect(extendedEntry_, &QPushButton::clicked, this,
            [this] { input_.Act([this] { OpenExtendedEntry(); }); });

    connect(entry_, &CCommandEdit::operatorTyped, this, &CTarselView::OnOperatorTyped);
    connect(entry_, &CCommandEdit::enterPressed, this, &CTarselView::Enter);
    connect(entry_, &CCommandEdit::dropPressed, this,
            [this] { ExecuteText(QStringLiteral("drop")); });
    connect(entry_, &CCommandEdit::swapPressed, this,
            [this] { ExecuteText(QStringLiteral("swap")); });
    connect(display_, &CStackDisplay::keyForEntryLine, this, [this](QKeyEvent* event) {
        entry_->setFocus();
        // The display's event stays with its own handler; a clone is sent instead, synchronously,
        // and deleted once the entry line has handled it.
        const std::unique_ptr<QEvent> copy(event->clone());
        QApplication::sendEvent(entry_, copy.get());
    });
    // Focusing the view focuses the entry line.
    setFocusProxy(entry_);
    SetShowModes(IsOn(setting::kShowModes));
}

void CTarselView::ExecuteText(const QString& text) {
    // A fixed text needs no reading on the calculation thread; with no problem function, problems
    // and warnings are dropped.
    ExecuteText([text](CalculatorCore&) { return EntryText{text, {}}; }, {});
}

void CTarselView::ExecuteText(std::function<EntryText(CalculatorCore&)> read,
                              std::function<void(const QString&)> problem) {
    struct Outcome {
        std::optional<QString> problem;  // when nothing ran
        bool succeeded = false;
        QString warning = {};
    };
    // The setting is read here, on the window's thread, and the calculation thread gets only the
    // copied value.
    const bool beep = IsOn(setting::kBeep);
    engine_.Run<Outcome>(
        [read = std::move(read), beep](CalculatorCore& core) {
            const EntryText entry = read(core);
            // When read finds no text, nothing runs: the outcome carries only its problem, with
            // succeeded false.
            if (!entry.text) return Outcome{entry.problem};
            const bool succeeded = core.ExecuteText(*entry.text);
            // The sound ends before anything else runs, as the next line waits for it.
            if (!succeeded && beep) PlayErrorSound([&core] { return core.Stopped(); });
            return Outcome{std::nullopt, succeeded, entry.warning};
        },
        [this, problem = std::move(problem)](const Outcome& outcome) {
            // The entry line is cleared only on success, so a failed line stays there to be
            // corrected.
            if (outcome.problem) {
                if (problem) problem(*outcome.problem);
            } else if (outcome.succeeded) {
                entry_->clear();
            }
            // The warning is reported whether or not the line succeeded.
            if (!outcome.warning.isEmpty() && problem) problem(outcome.warning);
        },
        this);
}

// With an empty entry only the name runs. With an entry that IsEnteredBeforeCommand accepts, the
// entry and then the name run as two jobs, in that order. Any other entry gets the name typed in
// at the caret, padded with blanks on both sides.
void CTarselView::ExecuteCommand(const QString& name) {
    const QString entry = entry_->text();
    if (entry.isEmpty()) {
        ExecuteText(name);
    } else if (IsEnteredBeforeCommand(entry)) {
        ExecuteText(entry);
        ExecuteText(name);
    } else {
        InsertText(u' ' + name + u' ');
    }
}

void CTarselView::OnOperatorTyped(const QString& entry, QChar op) {
    // For example, an entry of "3" followed by a typed "+" runs "3" and then "+" alone.
    if (!entry.isEmpty()) ExecuteText(entry);
    ExecuteText(QString(op));
}

void CTarselView::InsertText(const QString& text, int caretBack) {
    entry_->insert(text);
    // The clamp puts the caret at the start when caretBack is larger than the caret's position.
    entry_->setCursorPosition(std::max(0, entry_->cursorPosition() - caretBack));
    FocusEntryLine();
}

void CTarselView::Enter() {
    const QString entry = entry_->text();
    // Enter on an empty entry line duplicates level 1.
    ExecuteText(entry.isEmpty() ? QStringLiteral("dup") : entry);
}

void CTarselView::Drop() {
    // With text typed, Drop only discards it; the stack stays untouched.
    if (!entry_->text().isEmpty()) {
        entry_->clear();
    } else {
        ExecuteText(QStringLiteral("drop"));
    }
}

void CTarselView::Swap() {
    // With "5" typed, "5" is entered first, and swap then exchanges it with the object that was on
    // level 1.
    if (!entry_->text().isEmpty()) ExecuteText(entry_->text());
    ExecuteText(QStringLiteral("swap"));
}

void CTarselView::PressKey(const KeyPadKey& key) {
    const QString text = QString::fromLatin1(key.text);
    switch (key.action) {
        case KeyAction::Insert:
            InsertText(text);
            break;
        case KeyAction::InsertDecimal:
            InsertText(DecimalSeparator());
            break;
        case KeyAction::Command:
            ExecuteCommand(text);
            break;
        case KeyAction::Enter:
            Enter();
            break;
        case KeyAction::Drop:
            Drop();
            break;
        case KeyAction::Swap:
            Swap();
            break;
    }
}

void CTarselView::PressTool(const CCustomTool& tool, int number) {
    // Built-in command numbers start at kFirstBuiltInCommand and index the catalog. Other tools
    // carry their own text, which is typed into the entry when their type is kToolText and run as
    // a command otherwise.
    if (IsBuiltInCommand(number)) {
        ExecuteCommand(CommandCatalog::Instance().At(number - kFirstBuiltInCommand).name);
    } else if (tool.type == kToolText) {
        InsertText(tool.text);
    } else {
        ExecuteCommand(tool.text);
    }
}

void CTarselView::ChooseMode(int selector, int item) {
    const QString text = selectors_[static_cast<size_t>(selector)]->itemText(item);
    // Any number format other than item 0 first gets the digit count from the settings through
    // ExecuteCommand; its name then follows as the next queued action.
    if (selector == kNumberFormat && item != 0) {
        ExecuteCommand(QString::number(ReadSetting(setting::kFixedDigits)));
        // The format's name meets the entry line as the digits left it.
        input_.ActNext([this, text] { ExecuteCommand(text); });
    } else {
        ExecuteCommand(text);
    }
    // Selectors never hold focus, so it is handed back to the entry line.
    FocusEntryLine();
}

void CTarselView::OpenExtendedEntry() {
    CEditDialog dialog(entry_->text(), window());
    if (dialog.exec() == QDialog::Accepted) {
        QString text = dialog.Text();
        // CRLF is replaced first so that it becomes one blank; replacing '\n' first would leave a
        // lone '\r' behind.
        text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        text.replace(u'\n', u' ');
        entry_->setText(text);
    }
    FocusEntryLine();
}

void CTarselView::EditFirstItem() {
    engine_.Run<std::optional<QString>>(
        [](CalculatorCore& core) { return ToOptionalQString(core.Document().EditLevel1()); },
        [this](const std::optional<QString>& text) {
            // With no text back from the calculation thread, the entry line is left as it was.
            if (!text) return;
            entry_->setText(*text);
            // With everything selected, the first key typed replaces the taken-back text.
            entry_->selectAll();
            FocusEntryLine();
        },
        this);
}

void CTarselView::CopySelectedLevel() {
    const qint64 level = display_->SelectedLevel();
    // SelectedLevel gives 0 when no object row is selected, and then nothing is copied.
    if (level <= 0) return;
    engine_.Run<std::optional<QString>>(
        [level](CalculatorCore& core) {
            // level is positive here, so converting it to size_t keeps its value.
            return ToOptionalQString(core.Document().CopyLevel(static_cast<size_t>(level)));
        },
        [](const std::optional<QString>& text) {
            if (text) QApplication::clipboard()->setText(*text);
        },
        this);
}

void CTarselView::UpdateDisplay(const ViewState& state) {
    // The modes go in the order of selectors_.
    const int modes[] = {state.angleMode, state.coordinateMode, state.base, state.displayMode};
    for (size_t i = 0; i < selectors_.size(); ++i) selectors_[i]->setCurrentIndex(modes[i]);
    display_->Refill(state);
}

void CTarselView::SetShowModes(bool show) {
    showModes_ = show;
    for (QComboBox* selector : selectors_) selector->setVisible(show);
    // The "..." button hides with the selectors, and RelayoutView then widens the entry line into
    // its place.
    extendedEntry_->setVisible(show);
    RelayoutView();
}

void CTarselView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    RelayoutView();
}

void CTarselView::RelayoutView() {
    const QFontMetrics metrics(font());
    // u is the horizontal gap, v the vertical gap, and s both the entry line's height and the side
    // of the square "..." button.
    const int u = metrics.averageCharWidth();
    const int v = metrics.height() / 2;
    const int s = 2 * metrics.height();
    const int width = this->width(), height = this->height();
    int top = v;
    if (showModes_) {
        const int q = (width - 5 * u) / 4;
        const int selectorHeight = selectors_[0]->sizeHint().height();
        // The third selector takes the remainder of the integer division. For a width of 403 and u
        // of 8, q is (403-40)/4 = 90, so the widths are 90, 90, 93 and 90. The four widths plus
        // the four u gaps, one at the left and three between, leave one u at the right.
        const int widths[] = {q, q, width - 5 * u - 3 * q, q};
        int x = u;
        for (size_t i = 0; i < selectors_.size(); ++i) {
            selectors_[i]->setGeometry(x, v, widths[i], selectorHeight);
            x += widths[i] + u;
        }
        top = v + selectorHeight + v;
    }
    const int entryTop = height - v - s;
    // With modes shown, the line is u + entryWidth + u + s + u = width, which leaves room for the
    // button and its gaps.
    const int entryWidth = showModes_ ? width - 3 * u - s : width - 2 * u;
    entry_->setGeometry(u, entryTop, entryWidth, s);
    extendedEntry_->setGeometry(u + entryWidth + u, entryTop, s, s);
    // The display fills the space from top down to v above the entry line; the height is clamped
    // to 0 when the window is too short.
    display_->setGeometry(u, top, width - 2 * u, std::max(0, entryTop - v - top));
}

void CTarselView::FocusEntryLine() {
    entry_->setFocus();
}

}  // namespace tarsel::ui

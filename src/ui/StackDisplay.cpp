/*
 * Draws the stack from level 1 at the bottom upward in a scroll area, holding only a cache of
 * level texts (texts_, each level a list of lines) that it fetches from the Engine a page at a
 * time. The view position is anchor_: the level on the bottom edge and how many of its lines lie
 * hidden below it. LayOut walks upward from the anchor, one row per line, until the viewport is
 * filled, and painting, clicks, selection moves and text requests all work from its rows. Every
 * anchor change ends in AnchorMoved, which keeps the top filled, syncs the scroll bar, asks for
 * missing texts and repaints. Answers are kept only while the stack generation they were asked for
 * is still the one shown.
 */
#include "ui/StackDisplay.h"

#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "ui/Engine.h"
#include "ui/Settings.h"

namespace tarsel::ui {
namespace {

// Texts of levels far from the view are let go when more than this many are held.
constexpr qsizetype kHeldLevels = 20'000;

// Pads to three places, e.g. level 7 gives "  7:", while level 1234 gives the wider "1234:".
QString Label(qint64 level) {
    return QString::asprintf("%3lld:", static_cast<long long>(level));
}

// Bold, fixed-pitch, of the size the settings ask for.
QFont DisplayFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::TypeWriter);
    font.setBold(true);
    // Read afresh at each call; a later font change reaches the widget through changeEvent.
    font.setPointSize(StackFontPointSize());
    return font;
}

}  // namespace

CStackDisplay::CStackDisplay(Engine& engine, QWidget* parent)
    : QAbstractScrollArea(parent), engine_(engine) {
    setObjectName(QStringLiteral("StackDisplay"));
    setAccessibleName(tr("Stack"));
    setWhatsThis(
        tr("The stack, level 1 at the bottom. Select a level and press Ctrl+C to "
           "copy it as text."));
    setFont(DisplayFont());
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setBackgroundRole(QPalette::Button);
    viewport()->setForegroundRole(QPalette::ButtonText);
    viewport()->setAutoFillBackground(true);
    // Must run before anything divides by rowHeight_, as PageRows and LayOut do.
    UpdateMetrics();
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &CStackDisplay::OnScrollBar);
}

void CStackDisplay::UpdateMetrics() {
    const QFontMetrics metrics(font());
    // The extra two pixels also keep rowHeight_ above zero for those divisions.
    rowHeight_ = metrics.height() + 2;
    labelWidth_ = metrics.horizontalAdvance(QStringLiteral("000: "));
    // One scroll bar step is one level, the bar's unit throughout.
    verticalScrollBar()->setSingleStep(1);
}

void CStackDisplay::Refill(const ViewState& state) {
    generation_ = state.generation;
    depth_ = state.depth;
    // The whole cache is replaced; only the new page's levels are held afterwards.
    texts_.clear();
    for (qsizetype i = 0; i < state.page.levels.size(); ++i)
        texts_.insert(state.page.first + i, state.page.levels[i]);
    if (selection_) {
        RowPosition kept = *selection_;
        kept.line = kept.level > depth_ ? 0 : std::min(kept.line, LineCount(kept.level) - 1);
        selection_ = kept;
    }
    anchor_ = {};  // level 1 in view after every refill
    AnchorMoved();
}

const QStringList* CStackDisplay::Lines(qint64 level) const {
    const auto found = texts_.constFind(level);
    // Null when the level is not held; the pointer lasts only until texts_ changes.
    return found == texts_.constEnd() ? nullptr : &found.value();
}

qsizetype CStackDisplay::LineCount(qint64 level) const {
    // Rows above the stack and levels whose text has not arrived count as one line, so the layout
    // can shift once the text comes.
    if (level > depth_) return 1;
    const QStringList* lines = Lines(level);
    return lines ? std::max<qsizetype>(lines->size(), 1) : 1;
}

int CStackDisplay::PageRows() const {
    // Whole rows only, and at least one even in a viewport shorter than a row.
    return std::max(1, viewport()->height() / rowHeight_);
}

QList<CStackDisplay::LaidOutRow> CStackDisplay::LayOut(bool* missing) const {
    QList<LaidOutRow> rows;
    // Rounds up, so a partly visible top row is laid out too: height 100 with 18-pixel rows wants
    // 6 rows.
    const qsizetype wanted = (viewport()->height() + rowHeight_ - 1) / rowHeight_;
    qint64 level = anchor_.level;
    qsizetype below = anchor_.linesBelow;
    while (rows.size() < wanted) {
        if (level > depth_) {
            rows.push_back({{level, 0}, Label(level), {}, false});
        } else {
            const QStringList* lines = Lines(level);
            // A level inside the stack with no text yet still gets rows, with empty text, and
            // flags the caller.
            if (!lines && missing) *missing = true;
            const qsizetype count = LineCount(level);
            for (qsizetype line = count - 1 - below; line >= 0 && rows.size() < wanted; --line) {
                const QString text = lines && line < lines->size() ? (*lines)[line] : QString();
                rows.push_back({{level, line}, line == 0 ? Label(level) : QString(), text, true});
            }
        }
        below = 0;
        ++level;
    }
    return rows;
}

QList<CStackDisplay::Row> CStackDisplay::VisibleRows() const {
    QList<Row> rows;
    const QList<LaidOutRow> laidOut = LayOut();
    // Reversed into top-first order; level 0 marks rows above the stack.
    for (auto row = laidOut.crbegin(); row != laidOut.crend(); ++row)
        rows.push_back({row->label, row->text, row->object ? row->position.level : 0});
    return rows;
}

void CStackDisplay::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const QPalette& colors = palette();
    const QList<LaidOutRow> rows = LayOut();
    // Deep levels have labels wider than "000: "; they are widened rather than cut. The top
    // row has the highest level, but may be a continuation row without its label.
    int labelWidth = labelWidth_;
    if (!rows.isEmpty())
        labelWidth = std::max(
            labelWidth, fontMetrics().horizontalAdvance(Label(rows.back().position.level) + u' '));
    const int width = viewport()->width();
    const int margin = fontMetrics().averageCharWidth() / 2;
    // Painting starts at the bottom row, matching LayOut's order; the partial top row gets a
    // negative y.
    int y = viewport()->height() - rowHeight_;
    for (const LaidOutRow& row : rows) {
        const bool selected = selection_ && *selection_ == row.position;
        if (selected) painter.fillRect(0, y, width, rowHeight_, colors.color(QPalette::Highlight));
        painter.setPen(colors.color(selected ? QPalette::HighlightedText : QPalette::ButtonText));
        painter.drawText(QRect(margin, y, labelWidth, rowHeight_), Qt::AlignLeft | Qt::AlignVCenter,
                         row.label);
        const QRect textArea(margin + labelWidth, y, width - labelWidth - 2 * margin, rowHeight_);
        painter.drawText(textArea, Qt::AlignRight | Qt::AlignVCenter,
                         fontMetrics().elidedText(row.text, Qt::ElideRight, textArea.width()));
        y -= rowHeight_;
    }
}

void CStackDisplay::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The engine's page size follows the height: ten whole rows ask for pages of 12 levels.
    engine_.SetPageLevels(PageRows() + 2);
    AnchorMoved();
}

void CStackDisplay::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // A new font changes rowHeight_, which the scroll bar's range and page step rely on, so
        // metrics come first.
        UpdateMetrics();
        SyncScrollBar();
        viewport()->update();
    }
}

void CStackDisplay::AnchorMoved() {
    // Pulled down first, so that the bar and the text request see the final anchor.
    KeepTopFilled();
    SyncScrollBar();
    RequestMissingTexts();
    viewport()->update();
}

void CStackDisplay::ScrollRows(qsizetype rows) {
    if (rows > 0) {
        // Positive counts scroll up: hidden lines grow, and every whole level they cover moves the
        // anchor one level up, never past depth_. With level 1 three lines tall, 5 rows from {1,0}
        // give {2,2} before the clamp below.
        anchor_.linesBelow += rows;
        while (anchor_.level < depth_ && anchor_.linesBelow >= LineCount(anchor_.level)) {
            anchor_.linesBelow -= LineCount(anchor_.level);
            ++anchor_.level;
        }
        anchor_.linesBelow = std::min(anchor_.linesBelow, LineCount(anchor_.level) - 1);
    } else {
        MoveAnchorDown(-rows);
    }
    AnchorMoved();
}

void CStackDisplay::MoveAnchorDown(qsizetype rows) {
    // Borrows lines from lower levels until the count is no longer negative, stopping at level 1.
    // From {3,0}, moving 2 rows with level 2 one line and level 1 three lines tall gives {1,2};
    // anything further down gives {1,0}.
    anchor_.linesBelow -= rows;
    while (anchor_.linesBelow < 0 && anchor_.level > 1) {
        --anchor_.level;
        anchor_.linesBelow += LineCount(anchor_.level);
    }
    if (anchor_.linesBelow < 0) anchor_ = {};
}

// A view scrolled up never shows empty rows above a stack that could fill it instead.
void CStackDisplay::KeepTopFilled() {
    // At the bottom there is nothing below to pull down.
    if (anchor_.level == 1 && anchor_.linesBelow == 0) return;
    const QList<LaidOutRow> rows = LayOut();
    // Each row without an object is an empty row above the stack, and the anchor moves down by
    // that many lines.
    MoveAnchorDown(
        std::count_if(rows.begin(), rows.end(), [](const LaidOutRow& row) { return !row.object; }));
}

int CStackDisplay::MaxScrollValue() const {
    // Counted in levels, not lines: with depth 30 and 10 whole rows the bar runs 0 to 20.
    return static_cast<int>(std::clamp<qint64>(depth_ - PageRows(), 0, INT_MAX));
}

void CStackDisplay::SyncScrollBar() {
    // setRange and setValue emit valueChanged; the flag keeps OnScrollBar from resetting the
    // anchor, and with it the hidden lines, during this sync.
    syncingScrollBar_ = true;
    QScrollBar* bar = verticalScrollBar();
    const int maximum = MaxScrollValue();
    bar->setRange(0, maximum);
    bar->setPageStep(PageRows());
    // Level 1 sits at the bar's maximum, its bottom; with a maximum of 20, anchor level 6 gives
    // value 15.
    bar->setValue(static_cast<int>(std::clamp<qint64>(maximum - (anchor_.level - 1), 0, maximum)));
    syncingScrollBar_ = false;
}

void CStackDisplay::OnScrollBar(int value) {
    if (syncingScrollBar_) return;
    // The inverse of SyncScrollBar: value 15 gives level 6 again, with no hidden lines.
    anchor_ = {std::max<qint64>(1, MaxScrollValue() - value + 1), 0};
    AnchorMoved();
}

void CStackDisplay::RequestMissingTexts() {
    bool missing = false;
    LayOut(&missing);
    // Only one request is in flight; its answer ends in AnchorMoved, which asks again for whatever
    // is still missing.
    if (!missing || requesting_) return;
    requesting_ = true;
    const qint64 page = PageRows() + 1;
    // Three pages starting one page below the anchor: anchor 50 with 10 whole rows asks for 33
    // levels from 39, up to 71.
    const qint64 first = std::max<qint64>(1, anchor_.level - page);
    const int count = static_cast<int>(3 * page);
    const quint64 generation = generation_;
    engine_.Query<LevelPage>(
        [first, count](CalculatorCore& core) { return core.Levels(first, count); },
        [this, generation](const LevelPage& answer) {
            requesting_ = false;
            // Texts of another stack than the one shown now are of no use.
            if (answer.generation != generation_ || generation != generation_) {
                RequestMissingTexts();
                return;
            }
            // Over the limit the whole cache is dropped before the answer is inserted, so the
            // answer's levels, around the view, stay held.
            if (texts_.size() > kHeldLevels) texts_.clear();
            for (qsizetype i = 0; i < answer.levels.size(); ++i)
                texts_.insert(answer.first + i, answer.levels[i]);
            AnchorMoved();
        },
        this);
}

qint64 CStackDisplay::SelectedLevel() const {
    // 0 stands for no selection or a row above the stack, where nothing can be copied.
    if (!selection_ || selection_->level > depth_) return 0;
    return selection_->level;
}

void CStackDisplay::Select(std::optional<RowPosition> row) {
    // No repaint and no signal when the selection is unchanged.
    if (row == selection_) return;
    selection_ = row;
    viewport()->update();
    emit selectionChanged();
}

void CStackDisplay::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* copy = menu.addAction(tr("&Copy"), this, &CStackDisplay::copyRequested);
    // Copy emits copyRequested and is enabled only for a level inside the stack.
    copy->setEnabled(SelectedLevel() > 0);
    menu.exec(event->globalPos());
}

void CStackDisplay::mousePressEvent(QMouseEvent* event) {
    QAbstractScrollArea::mousePressEvent(event);
    // An index into LayOut's bottom-up rows: height 100, 18-pixel rows and y 95 give 0, the bottom
    // row.
    const int fromBottom = (viewport()->height() - event->position().toPoint().y()) / rowHeight_;
    const QList<LaidOutRow> rows = LayOut();
    if (fromBottom >= 0 && fromBottom < rows.size()) Select(rows[fromBottom].position);
}

void CStackDisplay::MoveSelection(qsizetype rows) {
    // Without a selection, the first move only selects level 1's bottom line.
    RowPosition at = selection_.value_or(RowPosition{1, LineCount(1) - 1});
    if (selection_) {
        // Upward moves stop at the deeper of the stack and the page, so the empty rows above a
        // short stack can be selected too.
        const qint64 top = std::max<qint64>(depth_, PageRows());
        for (; rows > 0; --rows) {  // up
            if (at.line > 0) {
                --at.line;
            } else if (at.level < top) {
                ++at.level;
                at.line = LineCount(at.level) - 1;
            }
        }
        for (; rows < 0; ++rows) {  // down
            if (at.line < LineCount(at.level) - 1) {
                ++at.line;
            } else if (at.level > 1) {
                --at.level;
                at.line = 0;
            }
        }
    }
    SelectAndShow(at);
}

void CStackDisplay::SelectAndShow(RowPosition row) {
    Select(row);
    const QList<LaidOutRow> rows = LayOut();
    const int whole = PageRows();
    // Only the whole rows, the first PageRows of the bottom-up list, count as shown; the partial
    // top row does not.
    for (qsizetype i = 0; i < std::min<qsizetype>(rows.size(), whole); ++i)
        if (rows[i].position == row) return;
    const bool below =
        row.level < anchor_.level ||
        (row.level == anchor_.level && row.line > LineCount(row.level) - 1 - anchor_.linesBelow);
    // Put on the row itself, hiding the lines under it; rows above the stack anchor at the top
    // level, or at 1 when the stack is empty.
    anchor_ = {std::min(row.level, std::max<qint64>(depth_, 1)),
               row.level > depth_ ? 0 : LineCount(row.level) - 1 - row.line};
    // A row that was above the view is brought down from the bottom edge to become the top whole
    // row.
    if (!below) MoveAnchorDown(whole - 1);
    AnchorMoved();
}

void CStackDisplay::keyPressEvent(QKeyEvent* event) {
    // The keypad flag is ignored, so keypad arrows and page keys move the selection too.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain) {
        switch (event->key()) {
            case Qt::Key_Up:
                MoveSelection(1);
                return;
            case Qt::Key_Down:
                MoveSelection(-1);
                return;
            case Qt::Key_PageUp:
                MoveSelection(PageRows());
                return;
            case Qt::Key_PageDown:
                MoveSelection(-PageRows());
                return;
            case Qt::Key_Home:
                // Home selects the label line of the deepest level; End selects level 1's bottom
                // line.
                SelectAndShow({std::max<qint64>(depth_, 1), 0});
                return;
            case Qt::Key_End:
                SelectAndShow({1, LineCount(1) - 1});
                return;
            default:
                break;
        }
    }
    switch (event->key()) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
            // A modifier alone keeps the focus here, so that Ctrl+C still copies a level.
            QAbstractScrollArea::keyPressEvent(event);
            return;
        default:
            // Every other key, modified ones included, is handed on through keyForEntryLine.
            emit keyForEntryLine(event);
    }
}

void CStackDisplay::wheelEvent(QWheelEvent* event) {
    // Three rows a notch, row by row, so that a tall object can be read line by line.
    wheelRemainder_ += event->angleDelta().y();
    // Forty units make a row, so a standard 120-unit notch scrolls three; smaller deltas build up,
    // e.g. 30 and 30 give one row with 20 left. Positive deltas scroll up.
    const int rows = wheelRemainder_ / 40;
    wheelRemainder_ -= rows * 40;
    if (rows != 0) ScrollRows(rows);
    event->accept();
}

}  // namespace tarsel::ui

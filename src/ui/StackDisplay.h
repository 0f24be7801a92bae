// The stack as a hand-held calculator shows it: level 1 at the bottom, each row labelled
// with its level and the object's text right-aligned, continuation rows for texts of
// several lines, and empty labelled rows filling the page above the stack.
//
// Only what shows is ever made: the display scrolls by levels, paints upward from the
// level at its bottom row, and asks the calculation thread for the texts of the levels it
// is about to show, so a page costs the same at any depth.
#pragma once

#include <QAbstractScrollArea>
#include <QHash>
#include <QStringList>
#include <optional>

#include "ui/ViewState.h"

namespace tarsel::ui {

class Engine;

class CStackDisplay : public QAbstractScrollArea {
    Q_OBJECT

public:
    // A row position: the level whose object it shows (above the stack: the level its
    // label names) and which line of that object's text.
    struct RowPosition {
        qint64 level = 1;
        qsizetype line = 0;
        friend bool operator==(const RowPosition&, const RowPosition&) = default;
    };
    // A row as it shows, for tests and accessibility.
    struct Row {
        QString label;  // "%3d:" on the first row of a level, empty on its continuation rows
        QString text;
        qint64 level = 0;  // 0 for a row above the stack
    };

    explicit CStackDisplay(Engine& engine, QWidget* parent = nullptr);

    // A new stack: its page of texts, level 1 scrolled into view, the selection kept at
    // its position.
    void Refill(const ViewState& state);

    // The level of the selected row when it shows an object; 0 otherwise.
    qint64 SelectedLevel() const;
    void Select(std::optional<RowPosition> row);

    // The rows in view, from the top.
    QList<Row> VisibleRows() const;
    // How many whole rows fit into the view.
    int PageRows() const;

signals:
    void selectionChanged();
    // A key the display does not use itself: it belongs to the entry line.
    void keyForEntryLine(QKeyEvent* event);
    // Copy chosen from the display's context menu.
    void copyRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The bottom row: a level, and how many of its lines lie below the row.
    struct Anchor {
        qint64 level = 1;
        qsizetype linesBelow = 0;
    };
    struct LaidOutRow {
        RowPosition position;
        QString label;
        QString text;
        bool object = false;  // the row shows part of an object (not a row above the stack)
    };

    // The rows that fill the view, from the bottom up; `missing` tells whether a level's
    // texts are not here yet.
    QList<LaidOutRow> LayOut(bool* missing = nullptr) const;
    qsizetype LineCount(qint64 level) const;
    const QStringList* Lines(qint64 level) const;
    void ScrollRows(qsizetype rows);  // positive: toward deeper levels
    // Moves the bottom row `rows` rows toward level 1, stopping at its last line.
    void MoveAnchorDown(qsizetype rows);
    void KeepTopFilled();
    // After the bottom row moved: the top kept filled, the scroll bar, texts, a repaint.
    void AnchorMoved();
    void SyncScrollBar();
    void OnScrollBar(int value);
    void RequestMissingTexts();
    void MoveSelection(qsizetype rows);
    // Selects `row` and scrolls it into view.
    void SelectAndShow(RowPosition row);
    void UpdateMetrics();
    int RowHeight() const { return rowHeight_; }
    int MaxScrollValue() const;

    Engine& engine_;
    quint64 generation_ = 0;
    qint64 depth_ = 0;
    QHash<qint64, QStringList> texts_;  // of this generation, by level
    bool requesting_ = false;
    Anchor anchor_;
    std::optional<RowPosition> selection_;
    int rowHeight_ = 16;
    int labelWidth_ = 40;
    bool syncingScrollBar_ = false;
    int wheelRemainder_ = 0;  // wheel turns not yet a whole row
};

}  // namespace tarsel::ui

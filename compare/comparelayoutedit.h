#pragma once

// The small overview of one compare side: the whole text of its editor in a
// tiny font, changed rows and characters coloured, the rows the editor shows
// marked by a band, and a click that moves the editor. It draws the editor's
// own document line by line, so a compare run fills no copy of it and an
// edit shows at once.

#include "core/editor/cellspacing.h"

#include <QAbstractScrollArea>
#include <QFont>
#include <QHash>
#include <QTextCursor>

#include <memory>

class CompareEditor;
class QTextLayout;

class CompareLayoutEdit : public QAbstractScrollArea
{
    Q_OBJECT

public:
    CompareLayoutEdit(CompareEditor* editor, QWidget* parent = nullptr);

    // Shows the editor's document from its first line; called when the
    // editor has taken a new one.
    void ShowEditorDocument();
    void SetScrollLinked(bool on) { scrollLinked = on; }
    void ApplyZoom(int size);
    int Zoom() const { return zoom; }
    int GetDisplayColumn(const QTextCursor& cursor) const;
    bool MoveToDisplayColumn(QTextCursor& cursor, int column) const;
    void ScrollLineDown();
    void ScrollLineUp();
    int BandTop() const { return bandTop; }
    int BandLines() const { return bandLines; }
    // The view's own cursor, in the editor's document.
    QTextCursor textCursor() const { return cursor; }

    CompareEditor* otherEditor = nullptr;
    CompareLayoutEdit* partnerView = nullptr;

signals:
    void SetCursorPosition(int line, int column);
    void FocusIn();
    void SetSmallviewWidth(int width);
    void DualScrollUp();
    void DualScrollDown();

public slots:
    void slotCursorPositionChanged(int topline, int botmline, int currentline);
    void SetVerticalScrollBarPosition(int value);
    void ZoomIn();
    void ZoomOut();
    void SetCurrentLine(int top, int lineno);
    void slotIdle();
    void SlotCursorPositionChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // Space above the first line while it is shown, and left of every line.
    static constexpr int TopMargin = 3;
    static constexpr int LeftMargin = 4;

    void zoomBy(int step);
    int FirstVisibleLine() const;
    int LineHeight() const;
    int VisibleLines() const;
    int LineTop(int line) const;
    // Line number's text laid out in the view's font. The lines the last
    // paint drew are kept, so that a repaint lays out only the lines it did
    // not draw before: one line of a million characters takes a tenth of a
    // second.
    std::shared_ptr<const QTextLayout> LaidOut(int number, const QString& text) const;
    QTextCursor CursorAt(const QPoint& pos) const;
    // Moves the view's cursor as a click or a program does: the view scrolls
    // to it, and a move reaches SlotCursorPositionChanged.
    void MoveCursor(const QTextCursor& to);
    void EnsureCursorVisible();
    void UpdateScrollRange();
    void KeepCursorInDocument();

    CompareEditor* editor;
    QTextCursor cursor;
    int bandTop = -1;
    int bandLines = -1;
    int zoom;
    QFont zoomFont;
    std::unique_ptr<CellSpacing> cells;  // of zoomFont; set by the constructor's ApplyZoom
    qreal tabDistance = 0;
    int widest = 0;  // the widest line drawn so far, for the horizontal bar
    struct LaidOutLine {
        QString text;
        std::shared_ptr<const QTextLayout> layout;
    };
    mutable QHash<int, LaidOutLine> laidOut;  // by line number
    bool busy = false;
    int currentLine = -1;
    bool scrollLinked = true;
};

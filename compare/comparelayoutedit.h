#pragma once

// The small overview of one compare side: the whole text of its editor in a
// tiny font, changed rows and characters coloured, the rows the editor shows
// marked by a band, and a click that moves the editor.

#include <QFont>
#include <QPlainTextEdit>

class CompareEditor;

class CompareLayoutEdit : public QPlainTextEdit
{
    Q_OBJECT

public:
    CompareLayoutEdit(CompareEditor* editor, QWidget* parent = nullptr);

    void LoadText(const QTextDocument* document);
    void SetScrollLinked(bool on) { scrollLinked = on; }
    void ApplyZoom(int size);
    int Zoom() const { return zoom; }
    int GetDisplayColumn(const QTextCursor& cursor) const;
    bool MoveToDisplayColumn(QTextCursor& cursor, int column) const;
    void ScrollLineDown();
    void ScrollLineUp();
    int BandTop() const { return bandTop; }
    int BandLines() const { return bandLines; }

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

private:
    void zoomBy(int step);

    CompareEditor* editor;
    int bandTop = -1;
    int bandLines = -1;
    int zoom;
    QFont zoomFont;
    bool busy = false;
    int currentLine = -1;
    bool scrollLinked = true;
};

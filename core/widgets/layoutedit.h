#pragma once

// The small view: an overview of a tab's document in a tiny font beside its
// editor. It shows a copy of the text with its own highlighting, marks the
// lines the editor shows (or its column-mode area), underlines its cursor
// line, marks bookmarked lines and draws the whitespace marks; a left click
// moves the editor to the clicked line. The copy is renewed only when the
// editor hands its text over.

#include "core/editor/smallviewlink.h"

#include <QFont>
#include <QPlainTextEdit>
#include <QPointer>

class Highlighter;
class TextEdit;

class LayoutEdit : public QPlainTextEdit, public SmallViewLink
{
    Q_OBJECT

public:
    static constexpr int kMinZoom = 2;
    static constexpr int kMaxZoom = 8;

    LayoutEdit(TextEdit* mainEditor, QWidget* parent = nullptr);
    ~LayoutEdit() override;

    // SmallViewLink
    void CopyText(QTextDocument* document) override;
    QObject* ViewObject() override { return this; }

    // Shows the text at a point size (at least 2) and reports the panel
    // width that suits it.
    void ApplyZoom(int size);
    int Zoom() const { return zoom; }
    QFont ViewFont() const { return viewFont; }

    // Highlights the copy in the language of a file suffix (none when the
    // suffix has no language). A copy of color/maxLinecnt lines or more is
    // not highlighted, as the editor does not highlight such a document.
    void SetLanguage(const QString& suffix);
    Highlighter* GetHighlighter() const { return highlighter; }

    // What the view last learned from its editor (-1 until reported).
    int ColsTop() const { return colsTop; }
    int ColsBottom() const { return colsBottom; }
    int VisibleTop() const { return visibleTop; }
    int VisibleCount() const { return visibleCount; }

signals:
    void SetCursorPosition(int lineno);
    void FocusIn();
    void NotifyLayoutEdit();
    void SetSmallviewWidth(int width);

public slots:
    void slotColsAreaChanged(int topline, int botmline);
    void slotCursorPositionChanged(int topline, int botmline, int currentline);
    void Refresh();
    void ZoomIn();
    void ZoomOut();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void StepZoom(int step);
    // Attaches the highlighter for a text of the given number of lines
    // when a language is set, else detaches it.
    void UpdateHighlighting(int blockCount);
    void PaintWhitespaceMarks(QPainter& painter);

    QPointer<TextEdit> mainEditor;
    Highlighter* highlighter = nullptr;
    QString suffix;
    bool languageOn = false;
    int colsTop = -1;
    int colsBottom = -1;
    int visibleTop = -1;
    int visibleCount = -1;
    int zoom = 0;
    QFont viewFont;
};

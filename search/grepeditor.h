#pragma once

// A result view of the Auto Grep panel: a plain-text view of result lines
// with the grep colouring, no line wrap, visible tab, ideographic-space and
// line-end marks, an underline under the cursor line, the keyword
// highlighted, zoom with Ctrl and the wheel, and the back and forward mouse
// buttons stepping through the grep logs. The user may edit the result
// texts; a drag out copies, and a file dropped on the view is not typed in.

#include "core/editor/selectiondrag.h"

#include <QFont>
#include <QPlainTextEdit>

class CellDocumentLayout;
class FindPattern;
class Highlighter;

class GrepEditor : public QPlainTextEdit
{
    Q_OBJECT

public:
    GrepEditor(bool grepMode, QWidget* parent = nullptr);

    // The view font; with remember it is also the size that Ctrl+wheel
    // "0" returns to.
    void SetViewFont(const QFont& font, bool remember);
    // Grows or shrinks the font by points (0: back to the remembered font).
    void Zoom(float points);
    // The keyword the view highlights.
    void SetFindWord(const FindPattern& pattern);

    // The hit that the external editor opens: set when the cursor moved onto
    // a result line that opens a file.
    void SetHit(const QString& path, int line, int column);
    // Starts the external editor of the settings ("editor/editor" with the
    // template "editor/editor_para": %f file, %l line, %b and %c column) at
    // the hit; nothing without a program or a hit.
    void OpenHitExternally();

    // Results of a search go in through these. The view keeps a copy of
    // the text it was given, so that a large result (the log and the hit
    // menus want it whole) need not be read back out of the document, which
    // holds the window for a while.
    void ClearResults();
    void AppendResults(const QString& lines);
    // The whole text: the copy, or the document's text when the document
    // changed otherwise since the results went in (the user edits them, a
    // log shown).
    QString ResultText() const;

    QString CurrentLineText() const;
    // The display width from the start of the cursor's line to the cursor,
    // from 0: two cells from U+0080 up except half-width katakana, tabs to
    // the next multiple of the tab width.
    int DisplayColumn(const QTextCursor& cursor) const;
    // The F5 word: the text from the cursor to the n-th word delimiter, or
    // to a change between half-width and other characters.
    QString WordAtCursor(int n);
    static bool IsWordDelimiter(QChar c);

signals:
    void setKeyword(const QString& word);
    void BackButton();
    void ForwardButton();
    void ZoomedOut(GrepEditor* view);

public slots:
    void highlightCurrentLine();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;

private:
    void ApplyFont(const QFont& font);
    void PaintMarks();

    Highlighter* m_highlighter;
    CellDocumentLayout* m_layout;
    QString m_results;          // the text given by ClearResults/AppendResults
    int m_resultsRevision = -1; // the document's revision that m_results matches
    QString m_hitPath;
    QFont m_viewFont;
    int m_f5Count = 0;
    int m_hitLine = 0;
    int m_hitColumn = 0;
    bool m_grepModeView;
    bool m_f5HalfWidth = false;
    // Drags of the selection copy it out; a press starts at most one.
    SelectionDrag m_selectionDrag{this, [this] { return createMimeDataFromSelection(); }};
};

#pragma once

// One side of the two-pane compare: the text of one file as the compare run
// laid it out, padding rows included. The margin numbers the rows with their
// lines in the file as it stands in the pane, edits included; the
// differences of each row are painted under the text; the cursor line
// follows the other side's editor.

#include "compare/comparefile.h"
#include "compare/engine/linediff.h"
#include "core/editor/selectiondrag.h"
#include "core/text/findpattern.h"
#include "core/text/textformat.h"

#include <QList>
#include <QMap>
#include <QPlainTextEdit>
#include <QVector>

class CompareEditor;
class CompareLayoutEdit;
class Highlighter;

class DiffLineNumberArea : public QWidget
{
public:
    explicit DiffLineNumberArea(CompareEditor* editor);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CompareEditor* m_editor;
};

class CompareEditor : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit CompareEditor(QWidget* parent = nullptr);
    ~CompareEditor() override;

    // How the pane reads fileName: in its detected code and line break, the
    // pane's format kept for a file that gives none. Read apart from the
    // window (ReadCompareFile); the pane then takes what was read (TakeFile).
    CompareReadRequest ReadRequest(const QString& fileName) const;
    // The read file's format (Format), its end (a save keeps the final line
    // break as the file had it), whether a save may write it, and what a
    // save asks about (another program's change, undecoded bytes, mixed
    // line breaks).
    void TakeFile(const CompareFileText& read);
    // Writes the lines of the file (see realline.h) back to fileName, asking
    // what the editor's save asks (AskingSave). False when the file was not
    // saved; the user has been told why or said no.
    bool Save();
    // False after a load that did not read an existing file: a save would
    // replace a file the pane never showed.
    bool Saveable() const { return saveable; }

    void SetFileName(const QString& name) { fileName = name; }
    QString FileName() const { return fileName; }
    void SetLanguageBySuffix(const QString& suffix);
    // Highlights what the find looks for, in this document and those to come.
    void SetFindWord(const FindPattern& pattern);

    // A new, empty document for this editor: its font, tab width and
    // highlighting (language and find word) as now. It belongs to no
    // thread, so that a worker can take it and fill it (PaneDocumentBuilder)
    // before the editor adopts it; the highlighting is done meanwhile. A
    // highlighter with nothing to colour (a file of no language, no find
    // word) stays off the document until it has: it would make a text
    // layout for every line as it goes in, only to colour nothing.
    QTextDocument* NewDocument() const;
    // Shows document, made by NewDocument and filled since, instead of its
    // own, which goes with its highlighter.
    void AdoptDocument(QTextDocument* document);

    void ClearDiffData();
    // The changed ranges of every row at once, and how many lines of the
    // file lie above the compare's start line (they show no number).
    void SetRowData(int headLines, const QMap<int, QList<LineDiff>>& diffs);
    void AddLineDiff(int block, int start, int end, int kind);
    // The ranges the run found in block; none while the row's two sides
    // hold the same line (one was copied over the other), so the marks
    // follow the edit and come back with its undo.
    QList<LineDiff> LineDiffsAt(int block) const;
    bool HasLineDiffs() const { return !lineDiffs.isEmpty(); }
    // The number the margin shows for block: its line in the file as a save
    // writes it (FileLines); 0 for a row that is no line of the file and for
    // the lines above the start line.
    int ShownLineNumber(int block) const;
    // The shown number of block, or for a row without one that of the
    // nearest numbered row above it (block 0 aside), else below it; 1 when
    // there is none.
    int LineNumberOfBlock(int block) const;
    // The block that shows line (1-based) of the file; -1 when none does.
    int BlockOfLine(int line) const;
    // The lines of the file in document order, as a save writes them.
    QStringList FileLines() const;

    // Hands the cursor's line with its ranges to the current-line view.
    void ReportCurrentLine();
    // The ranges of block as it reads now: those of the run, or for a row
    // edited since, those of its two lines compared again.
    QList<LineDiff> CurrentLineDiffs(int block) const;
    // The side whose ranges this editor shows: 0 left, 1 right.
    void SetSide(qint32 kind) { side = kind; }

    void JumpLine(int line, int column);
    void JumpLineCentered(int line, int column);
    int GetDisplayColumn(const QTextCursor& cursor) const;
    bool MoveToDisplayColumn(QTextCursor& cursor, int column) const;
    // The find word's highlight: the keyword as typed, with the options of
    // the editor's last search.
    FindPattern MakeFindExpression(const QString& keyword) const;

    void SetDocumentModified(bool modified);
    void ClearUndoRedo();
    void Undo() { undo(); }
    void Redo() { redo(); }
    void SetScrollLinked(bool on) { scrollLinked = on; }
    bool ScrollLinked() const { return scrollLinked; }
    void SetSmallView(CompareLayoutEdit* view) { smallView = view; }
    void ScrollLineDown();
    void ScrollLineUp();

    // The line-number margin for the document shown, and for one of blocks.
    int DiffLineNumberAreaWidth() const;
    static int DiffLineNumberAreaWidth(int blocks);
    void DiffLineNumberAreaPaintEvent(QPaintEvent* event);

    bool IsModified() const { return modified; }
    TextFormat Format() const { return format; }
    Highlighter* GetHighlighter() const { return highlighter; }

    CompareEditor* partnerEditor = nullptr;

signals:
    void BackButton();
    void ForwardButton();
    void FocusInEditor();
    void DualScrollUp();
    void DualScrollDown();
    void CurrentLineData(QString text, QList<LineDiff> difflist);
    void CurrentPositionChanged(int top, int lines, int cursorLine);
    void TextEditModified();

public slots:
    void updateDiffLineNumberAreaWidth(int newBlockCount);
    void updateDiffLineNumberArea(const QRect& rect, int dy);
    void SetCursorPosition(int lieno, int column);
    void NotifyLayoutEditScrollPosition(int lineno);
    void NotifyLayoutEditScrollPosition();
    void SetCurrentLine(int top, int lineno, int column);
    void ModifiedCheck(bool changed);
    void SlotCursorPositionChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void PlaceLineNumberArea();
    // Keeps the count of the file's lines in step with the edits of document.
    void CountLinesOf(QTextDocument* document);
    // How many lines of the file blocks 0 to block are.
    int LinesThrough(int block) const;
    int ShownLineNumber(const QTextBlock& block) const;
    // Puts the highlighter on the document once it has something to colour.
    void ColourWhenNeeded();
    void paintDifferences(QPainter& painter, const QRect& area);
    void paintMarks(QPainter& painter, const QRect& area);
    bool RowSettled(int block) const;
    bool BlockEdited(int block) const;
    bool RowEdited(int block) const;

    Highlighter* highlighter = nullptr;
    // What the highlighter was given, for the highlighters of new documents.
    bool languageSet = false;
    QString languageSuffix;
    FindPattern findWord{QString(), FindOptions()};
    QMap<int, QList<LineDiff>> lineDiffs;
    // The document's revision when the run's ranges were set: blocks of a
    // later revision were edited since, and the run never saw their text.
    int runRevision = 0;
    qint32 side = 0;
    TextFormat format;  // the file's; the settings' new-file format before a load
    bool finalLineBreak = true;  // the file's last line ended with a break
    // The file as the pane last read or wrote it, and what its read found
    // that a save asks about: bytes that did not decode, mixed line breaks.
    FileStamp fileStamp;
    qint64 undecodedBytes = 0;
    std::optional<LineBreakTally> untoldMixedLineBreaks;
    CompareLayoutEdit* smallView = nullptr;
    DiffLineNumberArea* lineNumberArea = nullptr;
    QString fileName;
    int currentLine = -1;
    // The cursor line last handed to the partner and the current-line view.
    // Apart from currentLine, which a scroll also sets: a key that moves the
    // cursor out of view scrolls before it reports the move.
    int reportedLine = -1;
    int headLines = 0;
    // linesThrough[b]: how many lines of the file blocks 0 to b are, kept
    // for the blocks below countedBlocks. After an edit the count goes on
    // from the edited block when a number is next asked for, only as far as
    // the rows asked for (the margin asks for those it shows).
    mutable QVector<int> linesThrough;
    mutable int countedBlocks = 0;
    bool busy = false;
    bool scrollLinked = true;
    bool modified = false;
    bool saveable = true;
    // Drags of the selection copy it out; a press starts at most one.
    SelectionDrag selectionDrag{this, [this] { return createMimeDataFromSelection(); }};
};

#pragma once

// The editing widget of one view of a document: its cursor, bookmarks,
// modes and long operations. The document's record (file, format,
// attributes and times, edit lock, language) is the DocumentRecord that
// every view of the document shares; the members below read and write it.

#include <QDateTime>
#include <QElapsedTimer>
#include <QFont>
#include <QHash>
#include <QPointer>
#include <QList>
#include <QPlainTextEdit>
#include <QRegExp>
#include <QString>
#include <QStringList>
#include <QTextCursor>
#include <QTimer>
#include <QVector>

#include <functional>

#include "core/editor/limitedhistory.h"
#include "core/editor/linecolumn.h"
#include "core/editor/selectiondrag.h"
#include "core/editor/tabspaceconvert.h"
#include "core/text/filestamp.h"
#include "core/text/textformat.h"

class CmdConfig;
class DocumentRecord;
class ColsMode;
class Convert;
class EditorWindow;
class FindPattern;
class Highlighter;
class LineNumberArea;
class QAction;
class QMenu;
class QPainter;
class SmallViewLink;

// How a view is edited: freely, under the edit lock (the text is kept from
// changes), or as a read-only view.
enum class EditMode { Normal, EditLock, ReadOnly };

class TextEdit : public QPlainTextEdit
{
    Q_OBJECT

public:
    // With a null sharedHighlighter the editor makes its own highlighter on
    // its document; otherwise it uses the given one and never deletes it.
    // The editor reports to the EditorWindow among its parents, if any.
    explicit TextEdit(Highlighter* sharedHighlighter = nullptr, QWidget* parent = nullptr);
    ~TextEdit() override;

    // ---- Document record ----
    // The record every view of the document shares.
    DocumentRecord* Record() const;
    // Shows another document (the split view shows its tab's): the editor
    // takes that document's record and its read-only state and colours.
    void ShareDocument(QTextDocument* document);
    // Shows a document built away from the GUI thread (DocumentBuilder) in
    // place of its own, and so do the other views of its own: a new tab
    // takes a file's text so, and a reload takes it again. The document
    // gets the editor's font and tab stops, its layout and undo and the
    // record of the old one, which goes; it belongs to the editor from then
    // on.
    void AdoptDocument(QTextDocument* document);
    // Fills the document with its file's text (or a text made for a new
    // tab), which is no edit: nothing reshapes it.
    void FillText(const QString& text);
    // The document's text with "\n" between lines (no character replaced,
    // as QPlainTextEdit::toPlainText replaces a no-break space).
    QString DocumentText() const;
    QString GetFileName() const;
    void SetFileName(const QString& name);
    // The modification time of the file when the document was loaded or
    // last saved; invalid without a file.
    QDateTime GetFileTime() const;
    // The file as the document last read or wrote it (time, size, identity):
    // what the change-on-disk check and a save compare the disk with.
    FileStamp GetFileStamp() const;
    void SetFileStamp(const FileStamp& stamp);
    // Bit 1 makes every view of the document read-only; a word without it
    // never makes a read-only editor writable.
    void SetFileAttribute(int attribute);
    int GetFileAttribute() const;
    void SetEncoding(TextFormat format);
    TextFormat GetEncoding() const;
    // Bytes of the file that did not decode and stand as U+FFFD in the text;
    // a save asks before it writes U+FFFD in their place.
    qint64 GetUndecodedBytes() const;
    void SetUndecodedBytes(qint64 bytes);
    void SetSuffix(const QString& suffix);
    QString GetSuffix() const;
    QString GetLanguage() const;
    // Applies the language of the suffix (or the given one); false, changing
    // nothing, for a document of at least color/maxLinecnt lines.
    bool SetLanguage(const QString& suffix, const QString& language);
    void ClearLanguage();
    // Every view of the document takes the lock and its colours; ReadOnly
    // gives the read-only colours (the view is made read-only by its file
    // attribute).
    void SetEditMode(EditMode mode);
    void UpdateHighlighterMode();
    bool IsEditLocked() const;
    bool IsExtractionView() const;
    bool IsColsMode() const { return colsModeOn; }
    bool IsBoxselMode() const { return boxselMode; }
    // Whether typed characters now go in the same way as one key event that
    // carries them all (a burst of typing) as one by one: plain editing, with
    // nothing that acts per typed key (overwrite, a selection, reshaping
    // while typing, column or box modes).
    bool TakesTypedTextAtOnce() const;
    bool IsModified() const;
    void SetModified(bool modified);

    // ---- Font and line wrapping ----
    void SetEditorFont(const QFont& font, bool remember);
    QFont EditorFont() const { return editorFont; }
    // Wraps at the view's width when the settings say so, or when the
    // document holds a line too long to be shown unwrapped.
    void ApplyLineWrapMode();
    // Sets the cursor once a change has left long lines to lay out again
    // (a replace of them all): the cursor's line and the lines in view are
    // laid out a stretch of lines at a time, and goOn is asked between
    // stretches. False when goOn says no: the cursor is set only if its
    // line was laid out, and the lines left are laid out when needed.
    bool SetCursorInSteps(const QTextCursor& cursor, const std::function<bool()>& goOn);
    // Changes the font size by step points (0: back to the remembered
    // font); a size of 0 or less is refused.
    void ZoomBy(float step);

    // ---- Window, key table, small view and highlighter ----
    // The window's key table; caches the shortcut texts the editor's keys use.
    void SetCmdConfig(CmdConfig* cmdcfg);
    CmdConfig* GetCmdConfig() const { return m_cmdcfg; }
    // The cached shortcut text of one of the commands in kCachedCommands.
    QString CachedShortcut(const QString& command) const { return cachedShortcuts.value(command); }
    void SetEditorWindow(EditorWindow* window) { mainWin = window; }
    EditorWindow* GetEditorWindow() const { return mainWin; }
    void SetLayoutEdit(SmallViewLink* view);
    // The small view takes over the whole text; while the user types, that
    // happens once typing has paused this long, not at every key.
    static constexpr int LayoutCopyDelayMs = 400;
    // Hands the whole text to the small view now.
    void CopyToLayoutEdit();
    Highlighter* GetHighlighter() const { return highlighter; }

    // ---- Long operations: they run between these, reporting progress in
    // percent ----
    void BeginProcess();
    void EndProcess();
    void ReportProgress(int done, int total);
    void RequestCancel() { cancelRequested = true; }

    // ---- Clipboard, clipboard stack and line copy ----
    void StackPaste();
    void StackBufClear();
    void LineCopyCut(bool copy);
    void LinePush();
    // Text put in at the cursor as typed text is (a keyword, a snippet).
    void InsertString(const QString& text);
    // Whether text may go in at the cursor, in place of its selection: no
    // line may grow beyond LineLimit. When not, the user is told, and the
    // caller leaves the document as it is.
    bool AcceptsInsert(const QTextCursor& at, const QString& text);
    // Tells the user that an edit was refused as it would make a line too
    // long.
    void TellLineTooLong();
    // The menu of clipboard-stack entries that SelectPaste shows (tests look
    // at it without running it).
    QMenu* BuildSelectPasteMenu();

    // ---- Cursor, display columns, bookmarks and words ----
    int GetCursorPosition() const { return textCursor().position(); }
    int GetDisplayColumn() const;
    int GetCursorDisplayColumn(QTextCursor cursor) const;
    LineColumn GetLineColumn() const;
    int DisplayColumnAt(const QString& text, int from, int to) const;
    int LineStartPosition(QTextCursor* cursor) const;
    QTextCursor GetTextCursor() const { return textCursor(); }
    void SetTextCursor(const QTextCursor& cursor) { setTextCursor(cursor); }
    void MoveToLineColumn(int line, int column);
    void JumpLineColumn(int line, int column);
    // 1 document start, 2 document end, 3 visual line start, 4 visual line end.
    void JumpCursor(int where);
    void WordRight(bool select);
    void WordLeft();
    void MoveToDisplayColumn(QString& text, QTextCursor* cursor, int column, bool noPadding);
    QString GetCursorWord(bool underscoreEnds);
    int GetWordCount() const { return getwordCount; }
    void SetWordCount(int count) { getwordCount = count; }
    void SetSiori(int slot, int line, int column);
    bool GetSiori(int slot, int& line, int& column) const;
    void SioriClear();
    int FindSioriSlot(int line) const;

    // ---- Find highlighting, column mode, undo and conversions ----
    // The matches of the pattern in the first find colour; with a second
    // pattern, its matches in the second colour over them.
    void SetFindWord(const FindPattern& pattern);
    void SetFindWords(const FindPattern& first, const FindPattern& second);
    void SetColsMode(bool on);
    ColsMode* GetColsMode() const { return colsMode; }
    void ClearExtraSelections();
    void Undo();
    void Redo();
    void CvtUpper();
    void CvtLower();
    void CvtZenToHan();
    void CvtHanToZen();
    void CvtHiragana();
    void CvtKatakana();
    void CvtKataHan();
    void CvtKataZen();

    // ---- Tab and space conversion of the whole document ----
    void SpcToTab();
    void TabToSpc();

    // ---- Painting, line-number area and context menu ----
    static void FillBackground(QPainter* painter, const QRectF& rect, QBrush brush,
        const QRectF& gradientRect = QRectF());
    void PaintLineNumberArea(QPaintEvent* event);
    int LineNumberAreaWidth() const;
    // The context menu that a right click shows (the caller owns it).
    QMenu* BuildContextMenu();

    // ---- Keys ----
    void DoFunctionKey(const QString& label, int n);
    // The plain-text widget's own key handling, past the editor's keys
    // (the script API hands keys to it). A key whose change would pass the
    // line limit changes nothing: false, and the caller tells why.
    bool BaseKeyPressEvent(QKeyEvent* event);
    void InsertLineHead(const QString& text);
    void RemoveLineHead(QChar c);
    QChar SelectionLineHeadChar() const;
    void AutoIndent(QTextCursor& cursor, int column);

    // ---- Bracket matching ----
    int FindMatchingBracket(bool moveCursor);

    // ---- Reshaping ----
    // ByReturn folds the selected lines, or the whole text, at a display
    // width; ByReturnAuto reflows the selected lines or the paragraph at the
    // cursor; Reflow is their engine over a range of blocks (0-based), in
    // the extraction view over each stretch of its shown lines on its own.
    // Each command is one undo step, keeps the cursor on its text and stops
    // early, keeping what is done, on RequestCancel. AlignLineEnd aligns the
    // line ends of the selection in column mode.
    void ByReturn(int width, bool rules);
    void ByReturnAuto(int width, bool rules);
    void Reflow(int width, bool rules, int lastBlock, int firstBlock, bool autoFirst);
    void AlignLineEnd();

    // ---- Extraction view: only the lines that hold the keyword stay
    // visible, in every view of the document. Leaving it shows every line
    // again and keeps the undo history. A pattern found in no line changes
    // nothing: false. A document adopted in place of the view's shows
    // every line, and the view ends ----
    bool Extraction(const FindPattern& pattern);
    void UnExtraction();
    // Copy or cut of the visible lines of the selection, each followed by
    // "\n"; what is cut is one undo step.
    void CopyCutVisibleLines(bool cut, bool toClipboard);
    // Whether taking out from..to (putting text in at from when equal)
    // leaves every hidden line of the extraction view as it is; always
    // outside that view.
    bool SparesHiddenLines(int from, int to) const;
    // A stretch of text that the view shows, with "\n" between its lines.
    struct ShownPart {
        int from;
        int to;
        QString text;
    };
    // What a command that rewrites from..to (a conversion, a reshaping) may
    // change: the range itself, and in the extraction view its stretches
    // of shown lines, which leave every hidden line and the line breaks
    // around it out.
    QVector<ShownPart> ShownParts(int from, int to) const;
    // Puts texts (one a part) in place of the parts, as one undo step that
    // holds only what differs; false, changing nothing, when a line would
    // pass the line limit (the user is told).
    bool ReplaceShownParts(const QVector<ShownPart>& parts, const QStringList& texts);

    // ---- Box selection: drawing and moving the box never change the text;
    // BoxPaste pads short lines with spaces ----
    void SetBoxselMode(bool on);
    void BoxselStart();
    void UpdateBoxselArea();
    void ClearBoxselArea();
    void BoxKeyPress(QKeyEvent* event);
    void BoxCopyCut(bool cut);
    void BoxPaste();
    // Paints the view again after an edit made with updates off, and reports
    // where the cursor stands then: the reports are held back meanwhile.
    void ResumeUpdates();

public slots:
    // ---- Cursor, scrolling and the small view ----
    void SetCursorPosition(int lineno);
    void NotifyLayoutEdit();
    void SetScrollPosition(int value);
    void SlotCursorPositionChanged();
    // The base editor's select all moves the cursor telling only that the
    // selection changed: the move is reported all the same.
    void SlotSelectionChanged();
    void slotColsAreaJump(int lineno);

    // ---- Clipboard ----
    void Copy();
    void Cut();
    void Paste();
    void SelectPaste();
    void PasteSelected();
    void InsertWord();

    // ---- Line-number area and text changes ----
    void updateLineNumberAreaWidth(int newBlockCount);
    void updateLineNumberArea(const QRect& rect, int dy);
    void SlotTextChanged();
    void ModifiedCheck(bool changed);

    // ---- Column-mode functions ----
    void ColsFuncModeChange();
    void ColsFuncSelect();
    void ColsFuncInsertWord();
    void ColsFuncInsertNumber();
    void ColsFuncDeletePrevWord();
    void ColsFuncDeleteNextWord();
    void ColsFuncDeleteLineTop();
    void ColsFuncDeleteLineEnd();
    void ColsFuncAlignWord();
    void ColsFuncAppendWord();
    void ColsFuncSwap();
    void ColsFuncInsertNumberAdd();

    // ---- Context menu ----
    void searchGoogle();

signals:
    void CursorInfo(int line, int column, QChar character);
    void ZoomedOut(TextEdit* editor);
    void TextEditModified();
    void SioriChanged();
    void SignalProgressValue(int percent);
    void SignalBeingProcess();
    void SignalEndProcess();
    void FocusInEvent(QFocusEvent* event);
    void SetFuncKeyText(int modifiers);
    void SetFuncKeyCols();
    void ColsModeChange();
    void ShowStatusMessage(QString msg, int timeout);
    void CurrentPositionChanged(int firstBlock, int visibleLines, int position);
    void BoxselMode(bool on);

protected:
    // ---- Keys and painting ----
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    // ---- Mouse, wheel, focus, context menu and input method ----
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    // Copies, drags and the selection clipboard carry what the copy command
    // carries: in the extraction view, the visible lines only.
    QMimeData* createMimeDataFromSelection() const override;

    // Records key presses while a key macro is recorded, hands drag events
    // to the drag handlers and keeps most events away in column mode.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One row of the box: a visual line and the part of it in the box.
    struct BoxRow {
        int lineStart = 0;
        QString text;
        int start = 0;  // indices into text
        int end = 0;
    };

    // The commands whose shortcuts the editor caches, in cache order.
    static const char* const kCachedCommands[18];

    // ---- Setup and colours ----
    // Style sheet with the given background.
    void ApplyColors(const QColor& background);
    // The background of the edit lock or the read-only state.
    void ApplyModeColors();
    // Read-only when the record's attribute says so.
    void ApplyReadOnlyAttribute();
    // Hands the document to the own highlighter, or takes it away.
    void AttachHighlighter(bool attach);
    // Highlights the document in the record's language, keeping the find
    // keywords marked.
    void ApplyLanguage();
    void CreateColsFuncActions();
    // Keeps the long lines of the document about to be shown laid out,
    // and wraps the view for an overlong one.
    void WatchLongLines(QTextDocument* shown);
    void ApplyLineWrapMode(QTextDocument* shown);
    // Inside the document's contentsChange, before its layout hears of the
    // change: the margin fits the new line count, the view wraps for the
    // first overlong line, and neither lays the changed lines out.
    void FitMarginBeforeLayout();
    void WrapBeforeLayout();
    const QList<QAction*>& ColsFuncActions() const { return colsFuncActions; }

    // ---- Extraction view ----
    // How an edit of from..to went that would change a hidden line.
    enum class HiddenLineEdit {
        Free,                 // it changes none: the edit goes on as asked
        VisiblePartsRemoved,  // an edit of the selection: its visible parts
                              // went, and its text goes in at the cursor
        Refused,              // nothing changed
    };
    HiddenLineEdit KeepHiddenLines(int from, int to);
    // The visible lines of the selection as the copy command takes them.
    QString VisibleSelectionText() const;

    // ---- Text and clipboard helpers ----
    // A selection's text with "\n" for the paragraph separators.
    static QString ClipboardText(const QTextCursor& cursor);
    // A cut's text to the clipboard and the clipboard stack.
    void StoreCutText(const QString& text);
    void ConvertTabs(TabSpace::Direction direction);
    void UndoRedo(bool again);
    // One step of the undo history within the line limit, and in the
    // extraction view one that changes no hidden line; the cursor goes
    // where the step ends, or stays when the step was not taken.
    LimitedHistory::Result::Status HistoryStep(bool again);
    // Why a step was not taken, for the user.
    void TellHistoryStepRefused(LimitedHistory::Result::Status status);

    // ---- Keys ----
    // The command whose cached shortcut the key is; a read-only document
    // swallows the commands that change text. True when the key matched.
    bool RunCachedCommand(const QString& keyText);
    bool WordMoveKey(QKeyEvent* event);
    // BaseKeyPressEvent, telling the user of a refused key.
    void BaseKey(QKeyEvent* event);
    void ReadOnlyKeyPress(QKeyEvent* event, const QString& keyText);
    bool ControlKeyPress(QKeyEvent* event);
    bool SelectionKeyPress(QKeyEvent* event);
    void ReturnKeyPress(QKeyEvent* event);
    void RecordKey(QKeyEvent* event);

    // ---- Window messages, the small view and the cursor line ----
    void ShowWindowMessage(const QString& text, int timeout);
    void ScheduleLayoutCopy();
    void UpdateCursorLineArea(int oldBlock, int newBlock);
    // The size of the selection, when there is one, in the window's status bar.
    void ShowSelectionSize(const QTextCursor& cursor);
    // Has the viewport lay out its text again.
    void PostViewportResize();
    // Ctrl+double-click: opens the address under the click.
    void OpenAddressAt(const QPoint& viewportPos);

    // ---- Line heads and indentation ----
    // The line starts of the selected visual lines for InsertLineHead and
    // RemoveLineHead; false when nothing is to be done.
    bool SelectedLineRange(int& firstStart, int& lastStart) const;
    // The starts of those lines, reporting progress as the walk goes.
    QVector<int> SelectedLineStarts();
    // The indentation to copy from the visual line above the one starting at
    // lineStart; false when there is no line above.
    bool IndentAbove(int lineStart, int column, QString& indent) const;

    // ---- Painting, brackets and comments ----
    void PaintMarks(QPainter& painter, const QRect& exposed);
    bool InComment(const QTextBlock& block, int positionInBlock) const;
    void HighlightBrackets();
    void MarkBracket(int position);

    // ---- Box selection and long operations ----
    QVector<BoxRow> BoxRows() const;
    // Progress of a long operation: percent, the "%1/%2" status text, and
    // the window painted again now and then.
    void LongStep(int done, int total);

    // ---- Data: reshaping and long operations ----
    QChar fillCharacter = QLatin1Char(' ');
    QElapsedTimer longStepTimer;

    // ---- Data: document record ----
    mutable QPointer<DocumentRecord> record;
    struct Siori {
        int column = 0;
        int line = 0;
    };
    Siori siori[10];
    bool colsModeOn = false;
    ColsMode* colsMode = nullptr;
    bool boxselMode = false;
    int boxAnchorPos = 0;
    int boxEndPos = 0;
    int boxAnchorColumn = 0;
    int boxEndColumn = 0;
    bool cancelRequested = false;
    QString lastCopyText;
    QHash<QString, QString> cachedShortcuts;
    Highlighter* highlighter = nullptr;
    bool sharedHighlighter = false;
    Convert* convert = nullptr;
    LineNumberArea* lineNumberArea = nullptr;
    int firstLineNumber = 1;
    QList<QAction*> colsFuncActions;
    SmallViewLink* layoutEdit = nullptr;
    CmdConfig* m_cmdcfg = nullptr;
    // The key and modifiers of the shortcut override just recorded: the key
    // press after it is the same press. 0 when none waits.
    int m_recordedOverride = 0;
    EditorWindow* mainWin = nullptr;
    QFont editorFont;
    int cursorLine = 0;
    int cursorColumn = 0;
    int getwordCount = 0;
    QString preeditText;
    int preeditCount = 0;

    // ---- Data: runtime state ----
    int lastCursorBlock = -1;        // block of the cursor at the last move
    int lastCursorPosition = -1;     // the cursor's position at the last move
    bool inTextChanged = false;      // SlotTextChanged is running
    quint64 seenEdits = 0;           // the record's count of edits when last heard
    bool revealCursorAfterChange = false;  // the view wrapped during the change
    int marginBlockCount = -1;       // the line count the margin was last fitted to
    QTimer layoutCopyTimer;          // coalesces the small view's text copies
    bool layoutTextStale = false;    // the text changed since the view's last copy
    // Drags of the selection copy it out; a press starts at most one.
    SelectionDrag selectionDrag{this, [this] { return createMimeDataFromSelection(); }};
};

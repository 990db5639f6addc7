// Key handling: the gates of read-only and edit-locked documents, column and
// box-selection mode, the commands whose shortcuts the editor runs itself,
// and the editor's own keys (bracket jump, word and line-end deletion, line
// heads, auto-indent, Insert), and the column-mode function keys.

#include "core/editor/textedit.h"

#include "core/editor/documentrecord.h"

#include "core/settings/cmdconfig.h"
#include "core/text/displaycolumn.h"
#include "core/editor/editorwindow.h"
#include "core/settings/keytext.h"
#include "core/settings/settings.h"
#include "core/editor/colsmode.h"
#include "core/editor/insertlimit.h"
#include "core/editor/textchange.h"
#include "core/text/linelimit.h"
#include "platform/debuglog.h"

#include <QAction>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextDocument>

#include <functional>

namespace {

// Whether putting a text of headSize characters at each line start keeps
// the line limit; a line wrapped on screen takes it at each of its starts.
bool lineHeadsKeepLimit(const QTextDocument* document, const QVector<int>& starts, int headSize)
{
    QTextBlock block;
    qint64 length = 0;
    for (const int start : starts) {
        if (!block.isValid() || !block.contains(start)) {
            block = document->findBlock(start);
            length = block.length() - 1;
        }
        length += headSize;
        if (length > LineLimit::maxLength())
            return false;
    }
    return true;
}

const QString kCopyAct = QStringLiteral("copyAct");
const QString kBoxselAct = QStringLiteral("boxselAct");

bool isBracketJumpKey(const QKeyEvent* event)
{
    return event->key() == Qt::Key_BracketLeft || event->key() == Qt::Key_BracketRight;
}

}  // namespace

void TextEdit::keyPressEvent(QKeyEvent* event)
{
    const DocumentRecord::Input input(Record(), this);
    const QString keyText = keyEventToText(event);
    if (isReadOnly()) {
        ReadOnlyKeyPress(event, keyText);
        return;
    }
    if (IsEditLocked()) {
        if (!keyText.isEmpty() && keyText == CachedShortcut(kCopyAct))
            Copy();
        return;
    }
    if (colsModeOn) {
        if (colsMode)
            colsMode->KeyPress(event, keyText);
        return;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    emit SetFuncKeyText(modifiers == Qt::ShiftModifier ? 1 : modifiers == Qt::ControlModifier ? 2 : 0);
    if (boxselMode) {
        if (!keyText.isEmpty() && keyText == CachedShortcut(kBoxselAct))
            emit BoxselMode(false);
        else
            BoxKeyPress(event);
        event->accept();
        return;
    }
    if (RunCachedCommand(keyText) || WordMoveKey(event))
        return;
    if ((modifiers & Qt::ControlModifier) && ControlKeyPress(event))
        return;
    if (textCursor().hasSelection() && SelectionKeyPress(event))
        return;
    switch (event->key()) {
    case Qt::Key_Backtab:
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        ReturnKeyPress(event);
        return;
    case Qt::Key_Insert:
        setOverwriteMode(!overwriteMode());
        return;
    default:
        BaseKey(event);
    }
}

bool TextEdit::TakesTypedTextAtOnce() const
{
    // keyPressEvent hands a typed key to the base editor, which inserts its
    // whole text; SlotTextChanged reshapes while typing when asked to.
    const Settings* s = Settings::Instance();
    return !isReadOnly() && !IsEditLocked() && !colsModeOn && !boxselMode && !overwriteMode()
        && !textCursor().hasSelection() && !(s->autoFormat && s->byretcolum > 0);
}

void TextEdit::keyReleaseEvent(QKeyEvent* event)
{
    QPlainTextEdit::keyReleaseEvent(event);
    if (!colsModeOn)
        emit SetFuncKeyText(0);
}

bool TextEdit::BaseKeyPressEvent(QKeyEvent* event)
{
    // A read-only base editor changes nothing.
    if (!isReadOnly()) {
        const TextChange change = baseKeyChange(textCursor(), event, overwriteMode());
        switch (change.kind) {
        case TextChange::Undo:
        case TextChange::Redo: {
            event->accept();
            const LimitedHistory::Result::Status step = HistoryStep(change.kind == TextChange::Redo);
            ensureCursorVisible();
            // A step past the line limit is the caller's to tell.
            if (step == LimitedHistory::Result::Declined)
                TellHistoryStepRefused(step);
            return step != LimitedHistory::Result::Refused;
        }
        case TextChange::Replace:
            // Typed text (a replayed macro types many keys' text at once),
            // a deletion or a cut. The extraction view's hidden lines stay:
            // over a selection that spans them, its visible parts go as with
            // Delete and the key's text goes in where they were; a cut,
            // which that view refuses, does nothing.
            if (event->matches(QKeySequence::Cut) && !SparesHiddenLines(change.from, change.to)) {
                event->accept();
                return true;
            }
            switch (KeepHiddenLines(change.from, change.to)) {
            case HiddenLineEdit::Free:
                break;
            case HiddenLineEdit::VisiblePartsRemoved:
                if (change.text.isEmpty()) {
                    event->accept();
                    return true;
                }
                return BaseKeyPressEvent(event);
            case HiddenLineEdit::Refused:
                event->accept();
                return true;
            }
            if (!insertKeepsLineLimit(document(), change.from, change.to, change.text)) {
                event->accept();
                return false;
            }
            break;
        case TextChange::None:
            break;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
    return true;
}

void TextEdit::BaseKey(QKeyEvent* event)
{
    if (!BaseKeyPressEvent(event))
        TellLineTooLong();
}

bool TextEdit::RunCachedCommand(const QString& keyText)
{
    // A command without a shortcut caches an empty text, which no key has.
    if (keyText.isEmpty())
        return false;
    using Window = void (EditorWindow::*)();
    const auto window = [this](Window command) {
        return [this, command] {
            if (mainWin)
                (mainWin->*command)();
        };
    };
    struct Command {
        const char* name;
        bool changesText;
        std::function<void()> run;
    };
    const Command table[] = {
        {"undoAct", true, [this] { Undo(); }},
        {"redoAct", true, [this] { Redo(); }},
        {"pasteAct", true, [this] { Paste(); }},
        {"copyAct", false, [this] { Copy(); }},
        {"cutAct", true, [this] { Cut(); }},
        {"linecutAct", true, window(&EditorWindow::LineCut)},
        {"linecopyAct", true, window(&EditorWindow::LineCopy)},
        {"nexttabAct", false, window(&EditorWindow::NextTab)},
        {"prevtabAct", false, window(&EditorWindow::PreviousTab)},
        {"getwordAct", false, window(&EditorWindow::GetSearchKeyword)},
        {"findnextAct", false, window(&EditorWindow::Findnext)},
        {"findprevAct", false, window(&EditorWindow::Findprev)},
        {"findnextAct2", false, window(&EditorWindow::Findnext2)},
        {"findprevAct2", false, window(&EditorWindow::Findprev2)},
        {"selectAllAct", false, [this] { selectAll(); }},
    };
    const bool readOnly = isReadOnly();
    for (const Command& command : table) {
        const QString name = QString::fromLatin1(command.name);
        if (keyText == CachedShortcut(name)) {
            // The window's action of the command ignores its key while it is
            // switched off; the key does the same here (a typed or replayed
            // key alike).
            const QAction* action = m_cmdcfg ? m_cmdcfg->actions.value(name).data() : nullptr;
            if (!(readOnly && command.changesText) && (!action || action->isEnabled()))
                command.run();
            return true;
        }
    }
    return false;
}

bool TextEdit::WordMoveKey(QKeyEvent* event)
{
    if (event->matches(QKeySequence::MoveToNextWord)) {
        WordRight(false);
        return true;
    }
    if (event->matches(QKeySequence::MoveToPreviousWord)) {
        WordLeft();
        return true;
    }
    return false;
}

void TextEdit::ReadOnlyKeyPress(QKeyEvent* event, const QString& keyText)
{
    // A read-only document is navigated, selected, searched and copied like
    // any other; keys that would change its text do nothing.
    if (RunCachedCommand(keyText) || WordMoveKey(event))
        return;
    if ((event->modifiers() & Qt::ControlModifier) && isBracketJumpKey(event)) {
        FindMatchingBracket(true);
        return;
    }
    // The base editor, read-only, only moves and selects.
    QPlainTextEdit::keyPressEvent(event);
}

bool TextEdit::ControlKeyPress(QKeyEvent* event)
{
    if (isBracketJumpKey(event)) {
        FindMatchingBracket(true);
        return true;
    }
    if (event->key() != Qt::Key_Delete)
        return false;
    const int anchor = textCursor().anchor();
    const int position = textCursor().position();
    setUpdatesEnabled(false);
    QTextCursor cursor;
    if (event->modifiers() & Qt::ShiftModifier) {
        cursor = textCursor();
        cursor.movePosition(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
    } else {
        WordRight(true);
        cursor = textCursor();
    }
    // A deletion that would reach a hidden line of the extraction view
    // does nothing.
    const bool spares = SparesHiddenLines(cursor.selectionStart(), cursor.selectionEnd());
    const bool fits = !spares || removalKeepsLineLimit(cursor);
    if (spares && fits) {
        cursor.removeSelectedText();
    } else {
        cursor.setPosition(anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
    }
    setTextCursor(cursor);
    // The character under the cursor is another one now.
    ResumeUpdates();
    if (!fits)
        TellLineTooLong();
    return true;
}

bool TextEdit::SelectionKeyPress(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Slash:
        if (!(event->modifiers() & Qt::ControlModifier))
            BaseKey(event);
        else if (SelectionLineHeadChar() == QLatin1Char('/'))
            RemoveLineHead(QLatin1Char('/'));
        else
            InsertLineHead(QStringLiteral("//"));
        return true;
    case Qt::Key_Tab:
        InsertLineHead(QStringLiteral("\t"));
        return true;
    case Qt::Key_Backtab:
        RemoveLineHead(QLatin1Char('\t'));
        return true;
    case Qt::Key_Delete:
        if (IsExtractionView())
            CopyCutVisibleLines(true, false);
        else
            BaseKey(event);
        return true;
    default:
        return false;
    }
}

void TextEdit::ReturnKeyPress(QKeyEvent* event)
{
    // Visual lines come from the layout, which cursors cannot use inside an
    // edit block: the lines and the indentation are taken first.
    const bool autoIndent = Settings::Instance()->chk_lfformat;
    const int column = GetDisplayColumn();
    if (event->modifiers() & Qt::ShiftModifier) {
        // An empty line opens above the cursor's line.
        QTextCursor line = textCursor();
        line.clearSelection();
        const int start = LineStartPosition(&line);
        QString indent;
        const bool above = autoIndent && IndentAbove(start, column, indent);
        QTextCursor edit(document());
        edit.beginEditBlock();
        edit.setPosition(start);
        edit.insertText(QStringLiteral("\n"));
        edit.setPosition(start);
        if (autoIndent) {
            if (above) {
                edit.insertText(indent);
                setTextCursor(edit);
            }
        } else {
            // Spaces up to the cursor's column: the new line ends where the
            // cursor stands.
            edit.insertText(QString(qMax(column - 1, 0), QLatin1Char(' ')));
        }
        edit.endEditBlock();
        return;
    }
    // The line above the new one is the part of the cursor's line before it.
    QString indent;
    if (autoIndent) {
        QTextCursor line(document());
        line.setPosition(textCursor().selectionStart());
        const int end = line.position();
        const int start = LineStartPosition(&line);
        const QTextBlock block = line.block();
        indent = DisplayColumn::LeadingIndent(
            block.text().mid(start - block.position(), end - start), column, Settings::Instance()->tabcolm);
    }
    QTextCursor step = textCursor();
    step.beginEditBlock();
    const bool broken = BaseKeyPressEvent(event);
    if (broken && !indent.isEmpty()) {
        QTextCursor opened = textCursor();
        opened.insertText(indent);
        setTextCursor(opened);
    }
    step.endEditBlock();
    if (!broken)
        TellLineTooLong();
}

bool TextEdit::IndentAbove(int lineStart, int column, QString& indent) const
{
    QTextCursor above(document());
    above.setPosition(lineStart);
    if (!above.movePosition(QTextCursor::Up))
        return false;
    const int start = LineStartPosition(&above);
    above.movePosition(QTextCursor::EndOfLine);
    const QTextBlock block = above.block();
    indent = DisplayColumn::LeadingIndent(block.text().mid(start - block.position(), above.position() - start),
        column, Settings::Instance()->tabcolm);
    return true;
}

void TextEdit::AutoIndent(QTextCursor& cursor, int column)
{
    QString indent;
    if (!IndentAbove(cursor.position(), column, indent))
        return;
    cursor.insertText(indent);
    setTextCursor(cursor);
}

// ---- Line heads ----

QChar TextEdit::SelectionLineHeadChar() const
{
    const QTextCursor cursor = textCursor();
    if (colsModeOn || !cursor.hasSelection())
        return QChar(0);
    QTextCursor start(document());
    start.setPosition(cursor.selectionStart());
    return document()->characterAt(LineStartPosition(&start));
}

bool TextEdit::SelectedLineRange(int& firstStart, int& lastStart) const
{
    const QTextCursor cursor = textCursor();
    if (colsModeOn || !cursor.hasSelection())
        return false;
    QTextCursor line(document());
    line.setPosition(cursor.selectionStart());
    firstStart = LineStartPosition(&line);
    line.setPosition(cursor.selectionEnd());
    lastStart = LineStartPosition(&line);
    // A selection that ends at the start of a line leaves that line out.
    if (lastStart == cursor.selectionEnd() && lastStart > firstStart) {
        line.setPosition(cursor.selectionEnd() - 1);
        lastStart = LineStartPosition(&line);
    }
    return true;
}

QVector<int> TextEdit::SelectedLineStarts()
{
    int first = 0;
    int last = 0;
    QVector<int> starts;
    if (!SelectedLineRange(first, last))
        return starts;
    QTextCursor walk(document());
    walk.setPosition(first);
    for (;;) {
        const int lineStart = walk.position();
        if ((lineStart - first) % 100 == 0)
            ReportProgress(lineStart - first, last - first);
        // The extraction view changes none of its hidden lines.
        if (!IsExtractionView() || walk.block().isVisible())
            starts.append(lineStart);
        if (lineStart >= last || !walk.movePosition(QTextCursor::Down))
            break;
        if (LineStartPosition(&walk) <= lineStart || walk.atEnd())
            break;
    }
    return starts;
}

void TextEdit::InsertLineHead(const QString& text)
{
    if (colsModeOn || !textCursor().hasSelection())
        return;
    QString head = text;
    head.remove(QLatin1Char('\n'));
    head.remove(QLatin1Char('\r'));
    head.remove(QChar::ParagraphSeparator);
    const int oldStart = textCursor().selectionStart();
    const int oldEnd = textCursor().selectionEnd();

    BeginProcess();
    // The lines are found first (through the layout), then changed from the
    // last one up, so that the positions found stay right.
    const QVector<int> starts = SelectedLineStarts();
    if (!lineHeadsKeepLimit(document(), starts, head.size())) {
        EndProcess();
        TellLineTooLong();
        return;
    }
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    for (int i = starts.size() - 1; i >= 0; --i) {
        cursor.setPosition(starts.at(i));
        cursor.insertText(head);
    }
    cursor.endEditBlock();
    QTextCursor selection(document());
    selection.setPosition(oldStart);
    selection.setPosition(oldEnd + head.size() * starts.size(), QTextCursor::KeepAnchor);
    setTextCursor(selection);
    EndProcess();
}

void TextEdit::RemoveLineHead(QChar c)
{
    if (colsModeOn || !textCursor().hasSelection())
        return;
    const int oldStart = textCursor().selectionStart();
    const int oldEnd = textCursor().selectionEnd();
    const bool slashes = c == QLatin1Char('/');

    BeginProcess();
    const QVector<int> starts = SelectedLineStarts();
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    int removed = 0;
    for (int i = starts.size() - 1; i >= 0; --i) {
        cursor.setPosition(starts.at(i));
        if (document()->characterAt(cursor.position()) != c)
            continue;
        cursor.deleteChar();
        ++removed;
        if (slashes && document()->characterAt(cursor.position()) == c) {
            cursor.deleteChar();
            ++removed;
        }
    }
    cursor.endEditBlock();
    QTextCursor selection(document());
    selection.setPosition(oldStart);
    selection.setPosition(qMax(oldStart, oldEnd - removed), QTextCursor::KeepAnchor);
    setTextCursor(selection);
    EndProcess();
}

// ---- Function keys ----

void TextEdit::DoFunctionKey(const QString& label, int n)
{
    // trigger() and not the bare signal: a checkable command changes its
    // state as from the menu. A command the window has switched off does
    // not run from its function key either.
    if (colsModeOn) {
        if (n >= 1 && n <= colsFuncActions.size() && colsFuncActions.at(n - 1)->isEnabled())
            colsFuncActions.at(n - 1)->trigger();
        return;
    }
    if (!m_cmdcfg) {
        qCDebug(tavrinLog) << "m_cmdcfg is null";
        return;
    }
    // Several commands may share a short name; the first by name wins, so
    // the same key always runs the same command.
    QString command;
    const QHash<QString, QString> names = m_cmdcfg->ShortNames();
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        if (!label.isEmpty() && it.value() == label && (command.isEmpty() || it.key() < command))
            command = it.key();
    }
    QAction* action = command.isEmpty() ? nullptr : m_cmdcfg->GetActionHash().value(command);
    if (!action) {
        qCDebug(tavrinLog) << label + " action not found";
        return;
    }
    if (action->isEnabled())
        action->trigger();
    else
        qCDebug(tavrinLog) << command << "is disabled";
}

void TextEdit::CreateColsFuncActions()
{
    const std::pair<const char*, void (TextEdit::*)()> functions[] = {
        {"F1", &TextEdit::ColsFuncModeChange},
        {"F2", &TextEdit::ColsFuncSelect},
        {"F3", &TextEdit::ColsFuncInsertWord},
        {"F4", &TextEdit::ColsFuncInsertNumber},
        {"F5", &TextEdit::ColsFuncDeletePrevWord},
        {"F6", &TextEdit::ColsFuncDeleteNextWord},
        {"F7", &TextEdit::ColsFuncDeleteLineTop},
        {"F8", &TextEdit::ColsFuncDeleteLineEnd},
        {"F9", &TextEdit::ColsFuncAlignWord},
        {"F10", &TextEdit::ColsFuncAppendWord},
        {"F11", &TextEdit::ColsFuncSwap},
        {"F12", &TextEdit::ColsFuncInsertNumberAdd},
    };
    for (const auto& entry : functions) {
        QAction* action = new QAction(QString::fromLatin1(entry.first), this);
        connect(action, &QAction::triggered, this, entry.second);
        colsFuncActions.append(action);
    }
}

void TextEdit::ColsFuncModeChange()
{
    SetColsMode(false);
}

#define TAVRIN_COLS_FUNC(slot, call)  \
    void TextEdit::slot()             \
    {                                 \
        if (colsModeOn && colsMode)   \
            colsMode->call;           \
    }

TAVRIN_COLS_FUNC(ColsFuncSelect, SelectArea())
TAVRIN_COLS_FUNC(ColsFuncInsertWord, InsertWord())
TAVRIN_COLS_FUNC(ColsFuncInsertNumber, InsertNumber())
TAVRIN_COLS_FUNC(ColsFuncDeletePrevWord, DeleteWord(0))
TAVRIN_COLS_FUNC(ColsFuncDeleteNextWord, DeleteWord(1))
TAVRIN_COLS_FUNC(ColsFuncDeleteLineTop, DeleteToLineEdge(0))
TAVRIN_COLS_FUNC(ColsFuncDeleteLineEnd, DeleteToLineEdge(1))
TAVRIN_COLS_FUNC(ColsFuncAlignWord, AlignWord())
TAVRIN_COLS_FUNC(ColsFuncAppendWord, AppendWord())
TAVRIN_COLS_FUNC(ColsFuncSwap, Swap())
TAVRIN_COLS_FUNC(ColsFuncInsertNumberAdd, InsertNumberAdd())

#undef TAVRIN_COLS_FUNC

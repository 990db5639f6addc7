// The API's private cursor on the run's document: moves, edits, Find, and
// SetTextCursor, which shows it in the editor.

#include "scripting/scriptinterface.h"

#include "core/editor/insertlimit.h"
#include "core/editor/textchange.h"
#include "core/editor/textedit.h"
#include "core/text/linelimit.h"
#include "core/text/findpattern.h"
#include "core/text/searchgaveup.h"

#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>

bool ScriptInterface::AtBlockEnd()
{
    return m_cursor.atBlockEnd();
}

bool ScriptInterface::AtBlockStart()
{
    return m_cursor.atBlockStart();
}

bool ScriptInterface::AtEnd()
{
    return m_cursor.atEnd();
}

bool ScriptInterface::AtStart()
{
    return m_cursor.atStart();
}

// Blocks are counted from 0, so the first line of the document gives 0.
int ScriptInterface::BlockNumber()
{
    return m_cursor.blockNumber();
}

QScriptValue ScriptInterface::BlockText()
{
    return QScriptValue(m_cursor.block().text());
}

void ScriptInterface::ClearSelection()
{
    m_cursor.clearSelection();
}

// Counts within the line as laid out, so in a wrapped block it starts again at 0 on each visual
// line; PositionInBlock() counts from the start of the block.
int ScriptInterface::ColumnNumber()
{
    return m_cursor.columnNumber();
}

void ScriptInterface::DeleteChar()
{
    // The range that would go is worked out and tested before anything changes. Deleting at the
    // end of a block joins it with the next one, so even a deletion can make a line too long. On
    // refusal the script gets an error and the document stays as it was.
    const TextChange deletion = characterDeletion(m_cursor, true);
    if (!insertKeepsLineLimit(m_cursor.document(), deletion.from, deletion.to, QString())) {
        RaiseError(LineLimit::editRefusal());
        return;
    }
    m_cursor.deleteChar();
}

void ScriptInterface::DeletePreviousChar()
{
    // The same test for the character before the cursor; at the start of a block the deletion
    // joins it to the previous one.
    const TextChange deletion = characterDeletion(m_cursor, false);
    if (!insertKeepsLineLimit(m_cursor.document(), deletion.from, deletion.to, QString())) {
        RaiseError(LineLimit::editRefusal());
        return;
    }
    m_cursor.deletePreviousChar();
}

bool ScriptInterface::HasSelection()
{
    return m_cursor.hasSelection();
}

void ScriptInterface::InsertText(QString text)
{
    // Tested before the edit, because insertText() also replaces the selection: a refusal must
    // leave both the text and the selection in place.
    if (!insertKeepsLineLimit(m_cursor, text)) {
        RaiseError(LineLimit::editRefusal());
        return;
    }
    m_cursor.insertText(text);
}

// The empty mode means MoveAnchor, so the move drops the selection.
bool ScriptInterface::MovePosition(QString moveOperation)
{
    return MovePosition(moveOperation, QString());
}

bool ScriptInterface::MovePosition(QString moveOperation, QString moveMode)
{
    if (!CheckMainWin())
        return false;
    // The names of QTextCursor::MoveOperation, in the order of its values.
    static const QStringList operations = {"NoMove", "Start", "Up", "StartOfLine", "StartOfBlock",
        "StartOfWord", "PreviousBlock", "PreviousCharacter", "PreviousWord", "Left", "WordLeft", "End", "Down",
        "EndOfLine", "EndOfWord", "EndOfBlock", "NextBlock", "NextCharacter", "NextWord", "Right", "WordRight",
        "NextCell", "PreviousCell", "NextRow", "PreviousRow"};
    // The index in the list is cast to the enum below, so the list must keep Qt's order without
    // gaps: "Start" is at index 1 and "Down" at 12, as in QTextCursor. An unknown name gives -1
    // and raises an error before the cursor moves.
    const int op = operations.indexOf(moveOperation);
    if (op < 0) {
        RaiseError(QStringLiteral("Parameter MoveOperation \"%1\" is not found.").arg(moveOperation));
        return false;
    }
    QTextCursor::MoveMode mode = QTextCursor::MoveAnchor;
    if (moveMode == QLatin1String("KeepAnchor")) {
        mode = QTextCursor::KeepAnchor;
    } else if (!moveMode.isEmpty() && moveMode != QLatin1String("MoveAnchor")) {
        RaiseError(QStringLiteral("Parameter MoveMode \"%1\" is not found.").arg(moveMode));
        return false;
    }
    return m_cursor.movePosition(QTextCursor::MoveOperation(op), mode, 1);
}

int ScriptInterface::Position()
{
    return m_cursor.position();
}

int ScriptInterface::PositionInBlock()
{
    return m_cursor.positionInBlock();
}

QScriptValue ScriptInterface::SelectedText()
{
    QString text = m_cursor.selectedText();
    // Qt separates blocks in a selection with U+2029. Scripts get a newline instead, so "ab" and
    // "cd" on two lines read as "ab\ncd".
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return QScriptValue(text);
}

void ScriptInterface::SetPosition(int pos)
{
    SetPosition(pos, QString());
}

void ScriptInterface::SetPosition(int pos, QString moveMode)
{
    // KeepAnchor extends the selection to pos; an empty mode or MoveAnchor drops it. An unknown
    // mode raises an error and leaves the cursor alone.
    QTextCursor::MoveMode mode = QTextCursor::MoveAnchor;
    if (moveMode == QLatin1String("KeepAnchor")) {
        mode = QTextCursor::KeepAnchor;
    } else if (!moveMode.isEmpty() && moveMode != QLatin1String("MoveAnchor")) {
        RaiseError(QStringLiteral("Parameter MoveMode \"%1\" is not found.").arg(moveMode));
        return;
    }
    m_cursor.setPosition(pos, mode);
}

bool ScriptInterface::TextCursorIsNull()
{
    // Also true once the document is gone, whatever state the cursor is in.
    return m_cursor.isNull() || !m_document;
}

void ScriptInterface::SetTextCursor()
{
    if (!CheckMainWin() || !CheckTextEdit())
        return;
    // The editor gets a copy, so later moves of m_cursor are not shown until the script calls this
    // again.
    m_textEdit->setTextCursor(m_cursor);
}

bool ScriptInterface::IsModified()
{
    return m_document && m_document->isModified();
}

bool ScriptInterface::Find(QString srchStr, bool optCase, bool optWord, bool optRegexp)
{
    if (srchStr.isEmpty()) {
        RaiseError(QStringLiteral("Parameter srchStr is Empty."));
        return false;
    }
    if (!m_document || m_cursor.isNull())
        return false;
    // The find command's pattern: the same keyword and options match the
    // same text here. The search starts after the selection, so that each
    // match is followed by the next one.
    const FindPattern pattern(srchStr, FindOptions{optCase, optWord, optRegexp});
    if (!pattern.invalidReason().isEmpty()) {
        RaiseError(pattern.invalidReason());
        return false;
    }
    const LastFound& last = m_lastFound;
    // The last match is continued only if nothing has changed since: the same document and
    // revision, keyword and options, and a cursor that still selects exactly that match. After an
    // edit or a move its positions no longer apply, and the search starts at the end of the
    // selection instead.
    const bool goesOn = last.match.isValid() && last.document == m_document
        && last.revision == m_document->revision() && last.keyword == srchStr && last.options == pattern.options()
        && m_cursor.anchor() == last.match.start && m_cursor.position() == last.match.end;
    const FindMatch match = goesOn ? pattern.findAfter(m_document, last.match)
                                   : pattern.findForward(m_document, m_cursor.selectionEnd());
    // A search that gave up raises an error naming the line, so that the script can tell it from a
    // plain "not found", which only returns false.
    if (match.overLimit)
        RaiseError(SearchGaveUp::message(QStringLiteral("検索"), SearchGaveUp::line(m_document, match)));
    if (!match.isValid())
        return false;
    // The anchor goes to the start and the position to the end: a match from 4 to 7 leaves anchor
    // 4 and position 7. The next call compares against just these two values, so the order
    // matters.
    m_cursor.setPosition(match.start);
    m_cursor.setPosition(match.end, QTextCursor::KeepAnchor);
    m_lastFound = {match, srchStr, pattern.options(), m_document, m_document->revision()};
    return true;
}

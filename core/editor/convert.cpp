#include "core/editor/convert.h"

#include "core/editor/textedit.h"
#include "core/editor/wordrun.h"
#include "core/text/charconversion.h"

#include <QTextBlock>
#include <QTextDocument>

Convert::Convert(TextEdit* edit, QObject* parent) : QObject(parent), m_edit(edit)
{
}

void Convert::SelectWordForward(QTextCursor& cursor)
{
    QTextCursor lineEnd = cursor;
    lineEnd.clearSelection();
    lineEnd.movePosition(QTextCursor::EndOfLine);
    const QTextBlock block = cursor.block();
    const int from = cursor.position() - block.position();
    const int limit = lineEnd.position() - block.position();
    const int end = WordRun::RightStop(block.text(), from, limit);
    if (end > from)
        cursor.setPosition(block.position() + end, QTextCursor::KeepAnchor);
}

void Convert::ConvertSelection(int type)
{
    // Programmatic edits pass by the editor's own read-only switch.
    if (!m_edit || m_edit->isReadOnly() || m_edit->IsEditLocked())
        return;
    QTextCursor cursor = m_edit->textCursor();
    const int position = cursor.position();
    if (!cursor.hasSelection())
        SelectWordForward(cursor);
    if (!cursor.hasSelection())
        return;

    QString text = cursor.selectedText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    const QString converted = CharConversion::convert(text, type);
    if (converted != text) {
        if (!m_edit->AcceptsInsert(cursor, converted))
            return;
        // A text without a convertible character leaves the document as it
        // was, unmodified and without an undo step.
        cursor.beginEditBlock();
        cursor.removeSelectedText();
        cursor.insertText(converted);
        cursor.endEditBlock();
    }
    cursor.setPosition(qMin(position, m_edit->document()->characterCount() - 1));
    m_edit->setTextCursor(cursor);
}

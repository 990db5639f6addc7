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

    // The parts the view shows are converted, each on its own: the
    // extraction view's hidden lines stay as they are.
    QVector<TextEdit::ShownPart> changed;
    QStringList converted;
    for (const TextEdit::ShownPart& part : m_edit->ShownParts(cursor.selectionStart(), cursor.selectionEnd())) {
        const QString text = CharConversion::convert(part.text, type);
        if (text != part.text) {
            changed.append(part);
            converted.append(text);
        }
    }
    // A text without a convertible character leaves the document as it
    // was, unmodified and without an undo step.
    if (!changed.isEmpty() && !m_edit->ReplaceShownParts(changed, converted))
        return;
    cursor.setPosition(qMin(position, m_edit->document()->characterCount() - 1));
    m_edit->setTextCursor(cursor);
}

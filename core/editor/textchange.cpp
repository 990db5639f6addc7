#include "core/editor/textchange.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QTextBlock>
#include <QTextDocument>

namespace {

int blockEnd(const QTextBlock& block)
{
    return block.position() + block.length() - 1;
}

// A cursor of the same document over from..to, in either order.
QTextCursor span(const QTextCursor& cursor, int from, int to)
{
    const int last = cursor.document()->characterCount() - 1;
    QTextCursor range(cursor);
    range.setPosition(qBound(0, from, last));
    range.setPosition(qBound(0, to, last), QTextCursor::KeepAnchor);
    return range;
}

QTextCursor selection(const QTextCursor& cursor)
{
    return span(cursor, cursor.selectionStart(), cursor.selectionEnd());
}

TextChange replace(const QTextCursor& range, const QString& text = QString())
{
    TextChange change;
    change.kind = TextChange::Replace;
    change.range = range;
    change.text = text;
    return change;
}

TextChange historyStep(TextChange::Kind kind)
{
    TextChange change;
    change.kind = kind;
    return change;
}

// The keys whose text the base editor types (its test of acceptable input
// for a multi-line editor).
bool typesText(const QKeyEvent* event)
{
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    const QChar c = text.at(0);
    if (c.category() == QChar::Other_Format)
        return true;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    return c.isPrint() || c.category() == QChar::Other_PrivateUse
        || (c.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate()) || c == QLatin1Char('\t');
}

}  // namespace

QTextCursor characterDeletion(const QTextCursor& cursor, bool forward)
{
    if (cursor.hasSelection())
        return selection(cursor);
    const int position = cursor.position();
    if (forward)
        return span(cursor, position, position + 1);
    return span(cursor, position - 1, position);
}

TextChange baseKeyChange(const QTextCursor& cursor, const QKeyEvent* event, bool overwrite)
{
    if (event->key() == Qt::Key_Backspace && !(event->modifiers() & ~Qt::ShiftModifier))
        return replace(characterDeletion(cursor, false));
    if (event->matches(QKeySequence::InsertParagraphSeparator))
        return replace(selection(cursor), QStringLiteral("\n"));
    if (event->matches(QKeySequence::InsertLineSeparator))
        return replace(selection(cursor), QString(QChar(QChar::LineSeparator)));
    if (event->matches(QKeySequence::Undo))
        return historyStep(TextChange::Undo);
    if (event->matches(QKeySequence::Redo))
        return historyStep(TextChange::Redo);
    if (event->matches(QKeySequence::Cut))
        return cursor.hasSelection() ? replace(selection(cursor)) : TextChange();
    if (event->matches(QKeySequence::Paste))
        return TextChange();
    // A word deletion at a line's end or start takes the line break alone,
    // as a character deletion does; elsewhere both stay within the line.
    if (event->matches(QKeySequence::Delete) || event->matches(QKeySequence::DeleteEndOfWord))
        return replace(characterDeletion(cursor, true));
    if (event->matches(QKeySequence::Backspace) || event->matches(QKeySequence::DeleteStartOfWord))
        return replace(characterDeletion(cursor, false));
    if (event->matches(QKeySequence::DeleteEndOfLine))
        return replace(span(cursor, cursor.anchor(), blockEnd(cursor.block())));
    if (event->matches(QKeySequence::DeleteCompleteLine)) {
        const QTextBlock block = cursor.block();
        if (block.length() == 1)
            return TextChange();
        const int from = block.previous().isValid() ? block.position() - 1 : block.position();
        return replace(span(cursor, from, blockEnd(block)));
    }
    if (!typesText(event))
        return TextChange();
    if (overwrite && !cursor.hasSelection() && !cursor.atBlockEnd())
        return replace(characterDeletion(cursor, true), event->text());
    return replace(selection(cursor), event->text());
}

TextChange inputMethodChange(const QTextCursor& cursor, const QInputMethodEvent* event)
{
    const QString commit = event->commitString();
    if (commit.isEmpty() && event->preeditString().isEmpty() && event->replacementLength() <= 0)
        return TextChange();
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    int from = start;
    int to = end;
    if (!commit.isEmpty() || event->replacementLength() > 0) {
        // The replacement counts from the cursor once the selection is gone.
        const auto beforeRemoval = [start, end](int position) {
            return position <= start ? position : position + end - start;
        };
        const int replaced = start + event->replacementStart();
        from = qMin(from, beforeRemoval(replaced));
        to = qMax(to, beforeRemoval(replaced + qMax(0, event->replacementLength())));
    }
    return replace(span(cursor, from, to), commit);
}

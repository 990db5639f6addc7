/*
 * Predicts an edit as a kind and a range of document positions, changing neither the document nor
 * the cursor. Key events run through a fixed order of tests in which the first match decides, and
 * only a key that no test claims is considered as typed text. Input-method events have their own
 * path. Ranges from both are ordered and clamped in one helper, so callers may ask for a position
 * beyond either end.
 */
#include "core/editor/textchange.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

int blockEnd(const QTextBlock& block)
{
    // A block's length includes its closing separator; the result is the position in front of it.
    return block.position() + block.length() - 1;
}

// The part from..to of the cursor's document, in either order, becomes
// text.
TextChange replace(const QTextCursor& cursor, int from, int to, const QString& text = QString())
{
    if (!cursor.document())
        return TextChange();
    // The count includes the final separator, so this is the last position a cursor can take.
    // Backspace at the document start asks for -1..0 and gets 0..0, which is still a Replace but
    // removes nothing.
    const int last = cursor.document()->characterCount() - 1;
    TextChange change;
    change.kind = TextChange::Replace;
    change.from = qBound(0, qMin(from, to), last);
    change.to = qBound(0, qMax(from, to), last);
    change.text = text;
    return change;
}

TextChange replaceSelection(const QTextCursor& cursor, const QString& text = QString())
{
    return replace(cursor, cursor.selectionStart(), cursor.selectionEnd(), text);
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
    // Tested ahead of the modifiers, so a format character counts as typed even with Ctrl held.
    if (c.category() == QChar::Other_Format)
        return true;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // Exact comparisons: Ctrl together with Alt is not turned away here, and its text is judged
    // below.
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    return c.isPrint() || c.category() == QChar::Other_PrivateUse
        || (c.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate()) || c == QLatin1Char('\t');
}

}  // namespace

TextChange characterDeletion(const QTextCursor& cursor, bool forward)
{
    if (cursor.hasSelection())
        return replaceSelection(cursor);
    const int position = cursor.position();
    return forward ? replace(cursor, position, position + 1) : replace(cursor, position - 1, position);
}

TextChange baseKeyChange(const QTextCursor& cursor, const QKeyEvent* event, bool overwrite)
{
    if (event->key() == Qt::Key_Backspace && !(event->modifiers() & ~Qt::ShiftModifier))
        return characterDeletion(cursor, false);
    if (event->matches(QKeySequence::InsertParagraphSeparator))
        return replaceSelection(cursor, QStringLiteral("\n"));
    if (event->matches(QKeySequence::InsertLineSeparator))
        return replaceSelection(cursor, QString(QChar(QChar::LineSeparator)));
    if (event->matches(QKeySequence::Undo))
        return historyStep(TextChange::Undo);
    if (event->matches(QKeySequence::Redo))
        return historyStep(TextChange::Redo);
    if (event->matches(QKeySequence::Cut))
        return cursor.hasSelection() ? replaceSelection(cursor) : TextChange();
    if (event->matches(QKeySequence::Paste))
        return TextChange();
    // A word deletion at a line's end or start takes the line break alone,
    // as a character deletion does; elsewhere both stay within the line.
    if (event->matches(QKeySequence::Delete) || event->matches(QKeySequence::DeleteEndOfWord))
        return characterDeletion(cursor, true);
    if (event->matches(QKeySequence::Backspace) || event->matches(QKeySequence::DeleteStartOfWord))
        return characterDeletion(cursor, false);
    // Starts at the anchor, so a selection is included. With the anchor at 12 on a later line, the
    // cursor at 5 and its line ending at 8, the range is 8..12.
    if (event->matches(QKeySequence::DeleteEndOfLine))
        return replace(cursor, cursor.anchor(), blockEnd(cursor.block()));
    if (event->matches(QKeySequence::DeleteCompleteLine)) {
        const QTextBlock block = cursor.block();
        if (block.length() == 1)
            return TextChange();
        // Takes the break before the line along with it: in "ab\ncd" the second line gives 2..5
        // and leaves "ab". The first line has none before it, so its own break stays.
        const int from = block.previous().isValid() ? block.position() - 1 : block.position();
        return replace(cursor, from, blockEnd(block));
    }
    if (!typesText(event))
        return TextChange();
    // At a line's end there is nothing to overwrite, and a deletion there would take the line
    // break, so the text is inserted instead.
    if (overwrite && !cursor.hasSelection() && !cursor.atBlockEnd()) {
        TextChange typed = characterDeletion(cursor, true);
        typed.text = event->text();
        return typed;
    }
    return replaceSelection(cursor, event->text());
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
        // Positions named by the event are mapped back to the text that still holds the selection.
        // With 5..9 selected, a replacement start of -2 and a length of 3, the span 3..6 maps to
        // 3..10: two characters before the selection, the selection itself and one after it.
        const int replaced = start + event->replacementStart();
        from = qMin(from, beforeRemoval(replaced));
        to = qMax(to, beforeRemoval(replaced + qMax(0, event->replacementLength())));
    }
    return replace(cursor, from, to, commit);
}

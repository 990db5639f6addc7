// Bracket matching: the mark on the bracket at the cursor and its partner,
// and the jump to the partner.

#include "core/editor/textedit.h"

#include "core/editor/bracketmatch.h"
#include "core/syntax/highlighter.h"

#include <QTextBlock>
#include <QTextDocument>

namespace {

// The marks follow every cursor move, so the search for them looks only
// this far; the jump looks through the whole document.
const int kMarkReach = 200000;

}  // namespace

bool TextEdit::InComment(const QTextBlock& block, int positionInBlock) const
{
    const BlockData* data = dynamic_cast<const BlockData*>(block.userData());
    return data && data->start < positionInBlock && positionInBlock < data->end;
}

int TextEdit::FindMatchingBracket(bool moveCursor)
{
    const int partner = BracketMatch::FindPartner(
        document(), textCursor().position(),
        [this](const QTextBlock& block, int position) { return InComment(block, position); },
        moveCursor ? -1 : kMarkReach);
    if (moveCursor && partner >= 0) {
        QTextCursor cursor = textCursor();
        cursor.setPosition(partner);
        setTextCursor(cursor);
    }
    return partner;
}

void TextEdit::HighlightBrackets()
{
    if (!extraSelections().isEmpty())
        setExtraSelections(QList<QTextEdit::ExtraSelection>());
    const int position = textCursor().position();
    const int partner = FindMatchingBracket(false);
    if (partner >= 0) {
        MarkBracket(position);
        MarkBracket(partner);
    }
}

void TextEdit::MarkBracket(int position)
{
    QList<QTextEdit::ExtraSelection> selections = extraSelections();
    QTextEdit::ExtraSelection mark;
    mark.cursor = QTextCursor(document());
    mark.cursor.setPosition(position);
    mark.cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    mark.format.setForeground(QColor(190, 0, 3));
    selections.append(mark);
    setExtraSelections(selections);
}

// The extraction view, in which only the lines that hold the find keyword
// stay visible, and the copy and cut of its visible lines.

#include "core/editor/textedit.h"

#include "core/text/findpattern.h"

#include <QApplication>
#include <QClipboard>
#include <QTextBlock>
#include <QTextDocument>

namespace {

// Progress is reported once per this many blocks.
const int kProgressBlocks = 500;

}  // namespace

void TextEdit::Extraction(const FindPattern& pattern)
{
    if (colsModeOn)
        SetColsMode(false);
    BeginProcess();
    longStepTimer.start();
    setUpdatesEnabled(false);
    QTextDocument* doc = document();
    const int total = doc->blockCount();
    int firstShown = -1;
    int done = 0;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        const bool shown = pattern.matchInLine(block.text(), 0).isValid();
        block.setVisible(shown);
        if (shown && firstShown < 0)
            firstShown = block.position();
        if (++done % kProgressBlocks == 0)
            LongStep(done, total);
    }
    doc->markContentsDirty(0, doc->characterCount());
    extractionView = true;
    QTextCursor cursor = textCursor();
    cursor.setPosition(qMax(firstShown, 0));
    setTextCursor(cursor);
    setUpdatesEnabled(true);
    ensureCursorVisible();
    EndProcess();
    emit cursorPositionChanged();
}

void TextEdit::UnExtraction()
{
    if (colsModeOn)
        SetColsMode(false);
    setUpdatesEnabled(false);
    // The text stays as it is, and with it the undo history and the
    // modified flag: the hidden lines are only shown again.
    QTextDocument* doc = document();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        if (!block.isVisible())
            block.setVisible(true);
    }
    doc->markContentsDirty(0, doc->characterCount());
    extractionView = false;
    setUpdatesEnabled(true);
    ensureCursorVisible();
    emit cursorPositionChanged();
}

void TextEdit::CopyCutVisibleLines(bool cut, bool toClipboard)
{
    const QTextCursor selection = textCursor();
    if (!selection.hasSelection())
        return;
    if (cut && (isReadOnly() || IsEditLocked()))
        return;
    const int start = selection.selectionStart();
    const int end = selection.selectionEnd();
    QTextDocument* doc = document();

    // Each visible line in the selection gives its selected part. A cut
    // removes those parts; a line selected with its line break goes as a
    // whole, and no hidden line is ever joined to a visible one.
    struct Removal {
        int from;
        int to;
        bool wholeLine;
        int blockNumber;
    };
    QVector<Removal> removals;
    QString collected;
    for (QTextBlock block = doc->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        if (!block.isVisible())
            continue;
        const int blockEnd = block.position() + block.length() - 1;
        const int from = qMax(start, block.position());
        const int to = qMin(end, blockEnd);
        collected += block.text().mid(from - block.position(), to - from) + QLatin1Char('\n');
        if (cut)
            removals.append({from, to, from == block.position() && end > blockEnd, block.blockNumber()});
    }

    if (!removals.isEmpty()) {
        QTextCursor edit(doc);
        edit.beginEditBlock();
        for (int i = removals.size() - 1; i >= 0; --i) {
            const Removal& removal = removals.at(i);
            if (!removal.wholeLine) {
                edit.setPosition(removal.from);
                edit.setPosition(removal.to, QTextCursor::KeepAnchor);
                edit.removeSelectedText();
                continue;
            }
            const QTextBlock block = doc->findBlockByNumber(removal.blockNumber);
            const int blockEnd = block.position() + block.length() - 1;
            if (block.previous().isValid()) {
                // Removing the line break before the line keeps the line
                // above as it is, shown or hidden.
                edit.setPosition(block.position() - 1);
                edit.setPosition(blockEnd, QTextCursor::KeepAnchor);
                edit.removeSelectedText();
            } else {
                // The first line: the line below moves up and keeps its
                // visibility.
                const bool nextShown = block.next().isVisible();
                edit.setPosition(block.position());
                edit.setPosition(blockEnd + 1, QTextCursor::KeepAnchor);
                edit.removeSelectedText();
                doc->firstBlock().setVisible(nextShown);
                doc->markContentsDirty(0, doc->firstBlock().length());
            }
        }
        edit.endEditBlock();
        QTextCursor cursor = textCursor();
        cursor.setPosition(qMin(start, doc->characterCount() - 1));
        setTextCursor(cursor);
    }
    if (toClipboard)
        QApplication::clipboard()->setText(collected, QClipboard::Clipboard);
}

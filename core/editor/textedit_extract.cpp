// The extraction view, in which only the lines that hold the find keyword
// stay visible, and the copy and cut of its visible lines.

#include "core/editor/textedit.h"

#include "core/editor/changedpart.h"
#include "core/editor/documentrecord.h"
#include "core/editor/hiddenlines.h"
#include "core/text/findpattern.h"

#include <QApplication>
#include <QClipboard>
#include <QTextBlock>
#include <QTextDocument>
#include <QVector>

namespace {

// Progress is reported once per this many blocks.
const int kProgressBlocks = 500;

// The selected part of one visible line.
struct VisiblePart {
    int from;
    int to;
    bool wholeLine;  // from its start on, with its line break
    int blockNumber;
};

// The selected parts of the visible lines of start..end, and their text,
// each part followed by "\n": what the view shows selected.
struct VisibleSelection {
    QVector<VisiblePart> parts;
    QString text;
};

VisibleSelection visibleSelection(const QTextDocument* doc, int start, int end)
{
    VisibleSelection selection;
    for (QTextBlock block = doc->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        if (!block.isVisible())
            continue;
        const int blockEnd = block.position() + block.length() - 1;
        const int from = qMax(start, block.position());
        const int to = qMin(end, blockEnd);
        selection.text += block.text().mid(from - block.position(), to - from) + QLatin1Char('\n');
        selection.parts.append({from, to, from == block.position() && end > blockEnd, block.blockNumber()});
    }
    return selection;
}

}  // namespace

bool TextEdit::Extraction(const FindPattern& pattern)
{
    BeginProcess();
    longStepTimer.start();
    // Every line is matched before any is hidden: a keyword found nowhere
    // leaves the view as it is rather than one with no line to show.
    QTextDocument* doc = document();
    const int total = doc->blockCount();
    QVector<bool> shown;
    shown.reserve(total);
    int firstShown = -1;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        const bool match = pattern.matchInLine(block.text(), 0).isValid();
        shown.append(match);
        if (match && firstShown < 0)
            firstShown = block.position();
        if (shown.size() % kProgressBlocks == 0)
            LongStep(shown.size(), total);
    }
    if (firstShown < 0) {
        EndProcess();
        return false;
    }

    if (colsModeOn)
        SetColsMode(false);
    setUpdatesEnabled(false);
    int index = 0;
    for (QTextBlock block = doc->begin(); block.isValid() && index < shown.size(); block = block.next())
        block.setVisible(shown.at(index++));
    doc->markContentsDirty(0, doc->characterCount());
    Record()->extractionView = true;
    QTextCursor cursor = textCursor();
    cursor.setPosition(firstShown);
    setTextCursor(cursor);
    setUpdatesEnabled(true);
    ensureCursorVisible();
    EndProcess();
    emit cursorPositionChanged();
    return true;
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
    Record()->extractionView = false;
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
    const VisibleSelection visible = visibleSelection(doc, start, end);
    const QString& collected = visible.text;
    const QVector<VisiblePart> removals = cut ? visible.parts : QVector<VisiblePart>();

    if (!removals.isEmpty()) {
        QTextCursor edit(doc);
        edit.beginEditBlock();
        for (int i = removals.size() - 1; i >= 0; --i) {
            const VisiblePart& removal = removals.at(i);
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

QString TextEdit::VisibleSelectionText() const
{
    const QTextCursor selection = textCursor();
    return visibleSelection(document(), selection.selectionStart(), selection.selectionEnd()).text;
}

bool TextEdit::SparesHiddenLines(int from, int to) const
{
    return !IsExtractionView() || HiddenLines::Spared(document(), from, to);
}

QVector<TextEdit::ShownPart> TextEdit::ShownParts(int from, int to) const
{
    QVector<ShownPart> parts;
    if (!IsExtractionView()) {
        parts.append({from, to, QString()});
    } else {
        const QTextDocument* doc = document();
        bool joined = false;  // the line above is shown: its part goes on
        for (QTextBlock block = doc->findBlock(from); block.isValid() && block.position() <= to;
             block = block.next()) {
            if (!block.isVisible()) {
                joined = false;
                continue;
            }
            const int end = qMin(to, block.position() + block.length() - 1);
            if (joined)
                parts.last().to = end;
            else
                parts.append({qMax(from, block.position()), end, QString()});
            joined = true;
        }
    }
    QTextCursor range(document());
    for (ShownPart& part : parts) {
        range.setPosition(part.from);
        range.setPosition(part.to, QTextCursor::KeepAnchor);
        part.text = range.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    }
    return parts;
}

bool TextEdit::ReplaceShownParts(const QVector<ShownPart>& parts, const QStringList& texts)
{
    QTextCursor edit(document());
    for (int i = 0; i < parts.size(); ++i) {
        edit.setPosition(parts.at(i).from);
        edit.setPosition(parts.at(i).to, QTextCursor::KeepAnchor);
        if (!AcceptsInsert(edit, texts.at(i)))
            return false;
    }
    // From the last change up: a change's new length leaves the ones before
    // it where they were. Only what differs is replaced: the undo step stays
    // small, the lines around keep their state and, where only blanks and
    // line breaks change, every cursor keeps its place among the words.
    edit.beginEditBlock();
    for (int i = parts.size() - 1; i >= 0; --i) {
        const ShownPart& part = parts.at(i);
        const QVector<ChangedPart::Difference> changes = ChangedPart::Differences(QStringRef(&part.text), texts.at(i));
        for (int k = changes.size() - 1; k >= 0; --k) {
            const ChangedPart::Difference& change = changes.at(k);
            edit.setPosition(part.from + change.start);
            edit.setPosition(part.from + change.end, QTextCursor::KeepAnchor);
            edit.insertText(change.text);
        }
    }
    edit.endEditBlock();
    return true;
}

TextEdit::HiddenLineEdit TextEdit::KeepHiddenLines(int from, int to)
{
    if (SparesHiddenLines(from, to))
        return HiddenLineEdit::Free;
    const QTextCursor cursor = textCursor();
    if (isReadOnly() || IsEditLocked() || !cursor.hasSelection() || from != cursor.selectionStart()
        || to != cursor.selectionEnd())
        return HiddenLineEdit::Refused;
    // What the view shows selected goes, as with Delete. A selection with
    // no visible part stays, and so does the text.
    CopyCutVisibleLines(true, false);
    return textCursor().hasSelection() ? HiddenLineEdit::Refused : HiddenLineEdit::VisiblePartsRemoved;
}

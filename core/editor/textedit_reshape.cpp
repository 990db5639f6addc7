// Reshaping: folding at a width, the reflow of a paragraph and the line-end
// alignment. The folding itself is done by the Reshaper on the lines'
// texts; the document gets the result as one edit.

#include "core/editor/textedit.h"

#include "core/editor/changedpart.h"
#include "core/editor/reshaper.h"
#include "core/settings/settings.h"
#include "core/editor/colsmode.h"

#include <QCoreApplication>
#include <QTextBlock>
#include <QTextDocument>

namespace {

// The window is painted again at most this often during a long operation.
const int kRepaintIntervalMs = 200;

QChar fillFromSettings()
{
    return Settings::Instance()->zenspcwhite ? QChar(QLatin1Char(' ')) : QChar(0x3000);
}

}  // namespace

void TextEdit::LongStep(int done, int total)
{
    ReportProgress(done, total);
    emit ShowStatusMessage(QStringLiteral("%1/%2").arg(done).arg(total), 2000);
    // Only painting and timers: input could change the document under the
    // running operation or close its editor.
    if (!longStepTimer.isValid() || longStepTimer.elapsed() >= kRepaintIntervalMs) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        longStepTimer.start();
    }
}

void TextEdit::ByReturn(int width, bool rules)
{
    if (isReadOnly() || IsEditLocked())
        return;
    fillCharacter = fillFromSettings();
    const QTextCursor cursor = textCursor();
    int first = 0;
    int last = blockCount() - 1;
    if (cursor.hasSelection()) {
        first = document()->findBlock(cursor.selectionStart()).blockNumber();
        last = document()->findBlock(cursor.selectionEnd()).blockNumber();
    }
    Reflow(width, rules, last, first, false);
}

void TextEdit::ByReturnAuto(int width, bool rules)
{
    if (isReadOnly() || IsEditLocked())
        return;
    fillCharacter = fillFromSettings();
    const QTextCursor cursor = textCursor();
    int first = cursor.blockNumber();
    int last = first;
    if (cursor.hasSelection()) {
        first = document()->findBlock(cursor.selectionStart()).blockNumber();
        last = document()->findBlock(cursor.selectionEnd()).blockNumber();
    } else if (!cursor.atEnd()) {
        // The paragraph goes on while the lines are indented at least as
        // far as the cursor's line (an empty line ends it).
        const int indent = Reshaper::FirstNonBlankIndex(cursor.block().text(), fillCharacter);
        for (QTextBlock block = cursor.block().next(); block.isValid(); block = block.next()) {
            if (Reshaper::FirstNonBlankIndex(block.text(), fillCharacter) < indent)
                break;
            last = block.blockNumber();
        }
    }
    Reflow(width, rules, last, first, true);
}

void TextEdit::Reflow(int width, bool rules, int lastBlock, int firstBlock, bool autoFirst)
{
    fillCharacter = fillFromSettings();
    QTextDocument* doc = document();
    firstBlock = qBound(0, firstBlock, doc->blockCount() - 1);
    lastBlock = qBound(firstBlock, lastBlock, doc->blockCount() - 1);
    BeginProcess();
    longStepTimer.start();

    const QTextBlock first = doc->findBlockByNumber(firstBlock);
    const QTextBlock last = doc->findBlockByNumber(lastBlock);
    const int rangeStart = first.position();
    const int rangeEnd = last.position() + last.length() - 1;
    QStringList lines;
    for (QTextBlock block = first;; block = block.next()) {
        lines << block.text();
        if (block == last)
            break;
    }

    // The cursor and its anchor stay on the text they stood at.
    const QTextCursor cursor = textCursor();
    const int ends[2] = {cursor.anchor(), cursor.position()};
    QVector<int> markers;
    for (const int end : ends)
        markers << qBound(0, end - rangeStart, rangeEnd - rangeStart);

    const Reshaper reshaper(ReshapeOptions::FromSettings(Settings::Instance(), width, rules));
    const ReshapeResult result = reshaper.Run(
        lines, autoFirst, markers, [this] { return !cancelRequested; },
        [this](int done, int total) { LongStep(done, total); });

    const QString before = lines.join(QLatin1Char('\n'));
    const QString after = result.lines.join(QLatin1Char('\n'));
    QTextCursor range(doc);
    range.setPosition(rangeStart);
    range.setPosition(rangeEnd, QTextCursor::KeepAnchor);
    if (!AcceptsInsert(range, after)) {
        EndProcess();
        return;
    }
    // Only the part that changed is replaced: the undo step stays small and
    // the lines around keep their state.
    ChangedPart::Replace(doc, rangeStart, before, after);

    const int growth = after.size() - before.size();
    int moved[2];
    for (int k = 0; k < 2; ++k) {
        if (ends[k] < rangeStart)
            moved[k] = ends[k];
        else if (ends[k] > rangeEnd)
            moved[k] = ends[k] + growth;
        else
            moved[k] = rangeStart + result.markers.at(k);
    }
    QTextCursor restored(doc);
    restored.setPosition(moved[0]);
    restored.setPosition(moved[1], QTextCursor::KeepAnchor);
    setTextCursor(restored);
    EndProcess();
}

void TextEdit::AlignLineEnd()
{
    if (isReadOnly() || IsEditLocked())
        return;
    fillCharacter = fillFromSettings();
    SetColsMode(true);
    if (colsMode)
        colsMode->AlignLineEnd();
    SetColsMode(false);
    emit cursorPositionChanged();
}

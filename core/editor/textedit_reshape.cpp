// Reshaping: folding at a width, the reflow of a paragraph and the line-end
// alignment. The folding itself is done by the Reshaper on the lines'
// texts; the document gets the result as one edit.

#include "core/editor/textedit.h"

#include "core/editor/documentrecord.h"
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
        // far as the cursor's line (an empty line ends it). In the
        // extraction view it is what the view shows of it: a hidden line
        // ends it too.
        const int indent = Reshaper::FirstNonBlankIndex(cursor.block().text(), fillCharacter);
        for (QTextBlock block = cursor.block().next(); block.isValid(); block = block.next()) {
            if (!block.isVisible() || Reshaper::FirstNonBlankIndex(block.text(), fillCharacter) < indent)
                break;
            last = block.blockNumber();
        }
    }
    Reflow(width, rules, last, first, true);
}

void TextEdit::Reflow(int width, bool rules, int lastBlock, int firstBlock, bool autoFirst)
{
    fillCharacter = fillFromSettings();
    // The run's edit has its shape: the automatic reshaping leaves it.
    const DocumentRecord::Reshape reshape(Record());
    QTextDocument* doc = document();
    firstBlock = qBound(0, firstBlock, doc->blockCount() - 1);
    lastBlock = qBound(firstBlock, lastBlock, doc->blockCount() - 1);
    BeginProcess();
    longStepTimer.start();

    // In the extraction view each stretch of shown lines is reshaped on its
    // own, and the hidden lines between stay as they are.
    const QTextBlock first = doc->findBlockByNumber(firstBlock);
    const QTextBlock last = doc->findBlockByNumber(lastBlock);
    const QVector<ShownPart> parts = ShownParts(first.position(), last.position() + last.length() - 1);
    QVector<QStringList> lines;
    int total = 0;
    for (const ShownPart& part : parts) {
        lines << part.text.split(QLatin1Char('\n'));
        total += lines.last().size();
    }

    // The cursor and its anchor stay on the text they stood at: in a part,
    // where the reshaper moved them; after one, as far as it grew.
    const QTextCursor cursor = textCursor();
    const int ends[2] = {cursor.anchor(), cursor.position()};
    int moved[2] = {ends[0], ends[1]};
    const Reshaper reshaper(ReshapeOptions::FromSettings(Settings::Instance(), width, rules));
    QStringList texts;
    int growth = 0;  // of the parts done
    int done = 0;    // their lines
    for (int i = 0; i < parts.size(); ++i) {
        const ShownPart& part = parts.at(i);
        QVector<int> markers;
        for (const int end : ends)
            markers << qBound(0, end - part.from, part.to - part.from);
        const ReshapeResult result = reshaper.Run(
            lines.at(i), autoFirst && part.from == first.position(), markers, [this] { return !cancelRequested; },
            [this, done, total](int reached, int) { LongStep(done + reached, total); });
        texts << result.lines.join(QLatin1Char('\n'));
        for (int k = 0; k < 2; ++k) {
            if (ends[k] >= part.from && ends[k] <= part.to)
                moved[k] = part.from + growth + result.markers.at(k);
            else if (ends[k] > part.to)
                moved[k] += texts.last().size() - part.text.size();
        }
        growth += texts.last().size() - part.text.size();
        done += lines.at(i).size();
    }
    if (!ReplaceShownParts(parts, texts)) {
        EndProcess();
        return;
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
    if (colsMode) {
        const DocumentRecord::Reshape reshape(Record());
        colsMode->AlignLineEnd();
    }
    SetColsMode(false);
    emit cursorPositionChanged();
}

/*
 * Replaces the matches of a regular expression in a document. An expression that spans lines goes
 * to the replace engine; otherwise Apply passes each line that is not hidden through ReplaceLine,
 * notes the lines that change and writes them in a second pass. In that second case the document
 * is untouched until all new lines are known and their lengths have passed, so a refused run
 * leaves it as it was.
 */
#include "tools/regexpreplace.h"

#include "core/editor/hiddenlines.h"
#include "core/text/findpattern.h"
#include "core/text/linelimit.h"
#include "search/replaceengine.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVector>

namespace RegexpReplace {

// Runs before the captures are put in, so a backslash and an n that a capture brings from the text
// stay two characters.
QString InsertedText(const QString& replacement)
{
    QString r = replacement;
    r.replace(QLatin1String("\\n"), QLatin1String("\n"));
    r.replace(QLatin1String("\\t"), QLatin1String("\t"));
    return r;
}

QString ReplaceLine(const QString& line, const FindPattern& pattern, const QString& inserted, int& count)
{
    int found = 0;
    QString out;
    // End of the last match; the text from here to the next match is copied unchanged. With \d
    // replaced by # in "a1b2", "a#" goes out, copied becomes 2, "b#" follows, and count grows by
    // 2.
    int copied = 0;
    FindPattern::Scan matches = pattern.scan(line);
    for (FindMatch m = matches.next(0); m.isValid(); m = matches.after(m)) {
        out += line.midRef(copied, m.start - copied);
        out += pattern.replacementFor(m, inserted);
        copied = m.end;
        ++found;
    }
    count += found;
    if (found == 0)
        return line;
    out += line.midRef(copied);
    return out;
}

Result Apply(QTextDocument* document, const QString& pattern, const QString& replacement, bool ignoreCase,
    const Progress& progress)
{
    Result result;
    const FindPattern expression(pattern, FindOptions{ignoreCase, false, true});
    if (!expression.isValid()) {
        result.invalidReason = expression.invalidReason();
        return result;
    }
    const QString inserted = InsertedText(replacement);
    if (expression.spansLines()) {
        // Matched over the whole text, as the replace commands match it.
        ReplaceEngine::Request request;
        request.replacement = inserted;
        if (progress)
            request.progress = [&progress](int, int position, int length) { progress(position, length); };
        const ReplaceEngine::Result replaced = ReplaceEngine::replaceAll(document, expression, request);
        result.count = replaced.count;
        result.lineTooLong = replaced.lineTooLong;
        return result;
    }

    // The new text of every changed line, found first and written after, so
    // that the positions of the lines still to be found do not move.
    struct Change {
        int block;
        QString text;
    };
    QVector<Change> changes;
    LineLimit::Meter meter;
    int count = 0;
    const int total = document->blockCount();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (progress && block.blockNumber() % 1000 == 0)
            progress(block.blockNumber(), total);
        if (!HiddenLines::LineSpared(block))
            continue;
        const QString text = block.text();
        int found = 0;
        const QString replaced = ReplaceLine(text, expression, inserted, found);
        if (found > 0) {
            count += found;
            // A match replaced by itself counts but is no change: "a" replaced by "a" in one place
            // gives a count of 1 and no edit block.
            if (replaced != text) {
                changes.append({block.blockNumber(), replaced});
                meter.append(replaced);
                meter.endLine();
            }
        }
    }
    if (changes.isEmpty()) {
        result.count = count;
        return result;
    }
    if (!meter.fits()) {
        result.lineTooLong = true;
        return result;
    }
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    // Going from the last line up keeps the noted block numbers true: a line feed in a new text
    // splits its line and moves only the lines below, which are already written.
    for (int i = changes.size() - 1; i >= 0; --i) {
        const Change& change = changes.at(i);
        const QTextBlock block = document->findBlockByNumber(change.block);
        cursor.setPosition(block.position());
        // The block's length includes its separator; without the 1 taken off, the line would be
        // joined to the next.
        cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
        cursor.insertText(change.text);
    }
    cursor.endEditBlock();
    result.count = count;
    return result;
}

}  // namespace RegexpReplace

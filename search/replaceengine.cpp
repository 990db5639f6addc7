#include "search/replaceengine.h"

#include "core/editor/changedpart.h"
#include "core/editor/hiddenlines.h"
#include "core/editor/insertlimit.h"
#include "core/text/linelimit.h"
#include "core/text/searchgaveup.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace ReplaceEngine {

Edit editFor(QTextDocument* document, const FindPattern& pattern, const FindMatch& match, const QString& replacement)
{
    Edit edit;
    edit.at = QTextCursor(document);
    edit.at.setPosition(match.start);
    edit.at.setPosition(match.end, QTextCursor::KeepAnchor);
    edit.text = pattern.replacementFor(match, replacement);
    return edit;
}

int replaceMatch(QTextCursor& cursor, const FindPattern& pattern, const FindMatch& match, const QString& replacement)
{
    const Edit edit = editFor(cursor.document(), pattern, match, replacement);
    cursor.setPosition(edit.at.anchor());
    cursor.setPosition(edit.at.position(), QTextCursor::KeepAnchor);
    cursor.insertText(edit.text);
    return cursor.position();
}

namespace {

// One run of replacements: its count, its progress reports and the stop
// asked through them.
class Run
{
public:
    Run(QTextDocument* document, const Request& request) : m_document(document), m_request(request) {}

    // Counts a replacement that ended at position; false when the run is to
    // stop.
    bool Replaced(int position)
    {
        ++result.count;
        const int step = m_request.progressStep;
        if (!m_request.progress || step <= 0 || result.count % step != 0)
            return true;
        m_request.progress(result.count, position, m_document->characterCount() - 1);
        return GoOn();
    }

    // False when the run is asked to stop.
    bool GoOn()
    {
        if (m_request.stopped && m_request.stopped()) {
            result.stopped = true;
            return false;
        }
        return true;
    }

    // The engine gave up a search, placed in the document as it is.
    void GaveUp(const FindMatch& match) { result.gaveUpLine = SearchGaveUp::line(m_document, match); }

    Result result;
    bool edited = false;  // the document has been changed

private:
    QTextDocument* m_document;
    const Request& m_request;
};

// A keyword that spans lines: its matches are taken one after another in
// the document's text as it was. Matches that follow each other on one line
// (each beginning on the line where the one before ends) make one change,
// and of each change only the part that differs is set, so that a line
// whose text and break stay as they were keeps its block and its data.
void replaceAcrossLines(QTextDocument* document, QTextCursor& cursor, const FindPattern& pattern,
    const Request& request, Run& run)
{
    const QString text = FindPattern::documentText(document);
    const int from = qMax(0, request.from);
    run.result.reachedEnd = from >= text.size();
    // The change being gathered: text[first, copied) becomes changed. shift
    // is how far the changes made so far have moved the text after them.
    int first = -1;
    int copied = 0;
    QString changed;
    int shift = 0;
    const auto makeChange = [&] {
        const ChangedPart::Difference part = ChangedPart::Between(text.midRef(first, copied - first), changed);
        const int start = first + shift + part.start;
        const int end = first + shift + part.end;
        if (!insertKeepsLineLimit(document, start, end, part.text)) {
            run.result.lineTooLong = true;
            return false;
        }
        if (start < end || !part.text.isEmpty()) {
            cursor.setPosition(start);
            cursor.setPosition(end, QTextCursor::KeepAnchor);
            if (part.text.isEmpty())
                cursor.removeSelectedText();
            else
                cursor.insertText(part.text);
            run.edited = true;
        }
        shift += changed.size() - (copied - first);
        first = -1;
        changed.clear();
        return true;
    };
    FindPattern::TextMatches matches = pattern.matchesInText(text, from, [&run] { return !run.GoOn(); });
    FindMatch match;
    for (match = matches.next(); match.isValid(); match = matches.next()) {
        // Where the match stands in the document now: the change being
        // gathered is not in it yet.
        if (!HiddenLines::Spared(document, match.start + shift, match.end + shift))
            continue;
        const bool onAnotherLine = first >= 0 && text.midRef(copied, match.start - copied).contains(QLatin1Char('\n'));
        if (onAnotherLine && !makeChange())
            return;
        if (first < 0)
            first = copied = match.start;
        changed += text.midRef(copied, match.start - copied);
        changed += pattern.replacementFor(match, request.replacement);
        copied = match.end;
        // The document still holds the text of this change as it was.
        if (!run.Replaced(match.end + shift))
            return;
    }
    if (first >= 0 && !makeChange())
        return;
    if (match.overLimit)
        run.GaveUp(match.shiftedBy(shift));
}

// Every other keyword: the matches of a line are found in one scan of the
// line as it was, and the text from the first to the end of the last is
// set once.
void replaceLineAtATime(QTextDocument* document, QTextCursor& cursor, const FindPattern& pattern,
    const Request& request, Run& run)
{
    const int from = qMax(0, request.from);
    run.result.reachedEnd = from >= document->characterCount() - 1;
    QTextBlock block = document->findBlock(from);
    int offset = block.isValid() ? from - block.position() : 0;
    while (block.isValid()) {
        if (!run.GoOn())
            return;
        if (!HiddenLines::LineSpared(block)) {
            block = block.next();
            offset = 0;
            continue;
        }
        const QString line = block.text();
        FindPattern::Scan matches = pattern.scan(line);
        QString changed;
        int first = -1;
        int copied = 0;
        FindMatch match;
        for (match = matches.next(offset); match.isValid(); match = matches.after(match)) {
            if (first < 0) {
                first = copied = match.start;
                changed.reserve(line.size() - first);
            }
            changed += line.midRef(copied, match.start - copied);
            changed += pattern.replacementFor(match, request.replacement);
            copied = match.end;
            // The document still holds the line as it was: the position
            // reported is where the match ends there.
            if (!run.Replaced(block.position() + match.end))
                return;
        }
        // An offset in the line as it was, past its last match, plus this is
        // its position in the document as it is now.
        int moved = block.position();
        if (first >= 0) {
            if (!LineLimit::fits(first, changed, line.size() - copied)) {
                run.result.lineTooLong = true;
                return;
            }
            cursor.setPosition(block.position() + first);
            cursor.setPosition(block.position() + copied, QTextCursor::KeepAnchor);
            if (changed.isEmpty())
                cursor.removeSelectedText();
            else
                cursor.insertText(changed);
            run.edited = true;
            moved += changed.size() - (copied - first);
            // A replacement with line breaks has split the line: the rest of
            // it is in the cursor's line.
            block = cursor.block();
        }
        if (match.overLimit)
            run.GaveUp(match.shiftedBy(moved));
        if (match.overLimit)
            return;
        block = block.next();
        offset = 0;
    }
}

}  // namespace

Result replaceAll(QTextDocument* document, const FindPattern& pattern, const Request& request)
{
    if (!document || !pattern.isValid())
        return Result();
    Run run(document, request);
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    if (pattern.spansLines())
        replaceAcrossLines(document, cursor, pattern, request, run);
    else
        replaceLineAtATime(document, cursor, pattern, request, run);
    cursor.endEditBlock();
    // Closing the block is when the document reacts to the changes (the
    // highlighter among others), and the view lays them out next: a stop
    // asked meanwhile still undoes the run, whose result the user has not
    // seen yet.
    if (run.edited && !run.result.stopped && !run.result.lineTooLong && !run.result.gaveUpLine && run.GoOn()) {
        if (request.takeIn)
            request.takeIn();
        run.GoOn();
    }
    // The edit block is the last undo step when it changed anything; it
    // leaves no redo step behind.
    if ((run.result.stopped || run.result.lineTooLong) && run.edited) {
        document->undo();
        document->clearUndoRedoStacks(QTextDocument::RedoStack);
    }
    if (run.result.lineTooLong)
        run.result.count = 0;
    return run.result;
}

}  // namespace ReplaceEngine

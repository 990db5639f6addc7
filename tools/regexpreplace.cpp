#include "tools/regexpreplace.h"

#include "core/text/findpattern.h"
#include "core/text/linelimit.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVector>

namespace RegexpReplace {

QString InsertedText(const QString& replacement)
{
    QString r = replacement;
    r.replace(QLatin1String("\\n"), QLatin1String("\n"));
    r.replace(QLatin1String("\\t"), QLatin1String("\t"));
    return r;
}

QString ReplaceLine(const QString& line, const FindPattern& pattern, const QString& inserted, int& count,
    bool& joinNext)
{
    joinNext = false;
    const bool join = pattern.joinsLineOnEmptyReplacement() && inserted.isEmpty();
    int found = 0;
    QString out;
    int copied = 0;
    for (FindMatch m = pattern.matchInLine(line, 0); m.isValid();
         m = pattern.matchInLine(line, FindPattern::nextSearchStart(m))) {
        out += line.midRef(copied, m.start - copied);
        out += pattern.replacementFor(m, inserted);
        copied = m.end;
        ++found;
        if (join && m.end == line.size())
            joinNext = true;
    }
    count += found;
    if (found == 0)
        return line;
    out += line.midRef(copied);
    return out;
}

// Whether the lines the changes make (in block order; a join carries a line
// on into the next block) keep within LineLimit.
template <typename Changes>
bool KeepsLineLimit(const QTextDocument* document, const Changes& changes)
{
    LineLimit::Meter meter;
    int carriedInto = -1;  // the block a join left the line open into
    const auto closeCarried = [&] {
        if (carriedInto < 0)
            return;
        const QTextBlock next = document->findBlockByNumber(carriedInto);
        if (next.isValid())
            meter.append(next.text());
        meter.endLine();
        carriedInto = -1;
    };
    for (const auto& change : changes) {
        if (change.block != carriedInto)
            closeCarried();
        meter.append(change.text);
        carriedInto = -1;
        if (change.joinNext)
            carriedInto = change.block + 1;
        else
            meter.endLine();
    }
    closeCarried();
    return meter.fits();
}

Result Apply(QTextDocument* document, const QString& pattern, const QString& replacement, bool ignoreCase,
    const Progress& progress)
{
    Result result;
    const FindPattern expression(pattern, FindOptions{ignoreCase, false, true});
    if (!expression.isValid())
        return result;
    const QString inserted = InsertedText(replacement);

    // The new text of every changed line, found first and written after, so
    // that the positions of the lines still to be found do not move.
    struct Change {
        int block;
        QString text;
        bool joinNext;
    };
    QVector<Change> changes;
    int count = 0;
    const int total = document->blockCount();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        int found = 0;
        bool joinNext = false;
        const QString replaced = ReplaceLine(text, expression, inserted, found, joinNext);
        if (found > 0) {
            count += found;
            if (replaced != text || joinNext)
                changes.append({block.blockNumber(), replaced, joinNext && block.next().isValid()});
        }
        if (progress && block.blockNumber() % 1000 == 0)
            progress(block.blockNumber(), total);
    }
    if (changes.isEmpty()) {
        result.count = count;
        return result;
    }
    if (!KeepsLineLimit(document, changes)) {
        result.lineTooLong = true;
        return result;
    }
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    for (int i = changes.size() - 1; i >= 0; --i) {
        const Change& change = changes.at(i);
        const QTextBlock block = document->findBlockByNumber(change.block);
        cursor.setPosition(block.position());
        cursor.setPosition(block.position() + block.length() - (change.joinNext ? 0 : 1), QTextCursor::KeepAnchor);
        cursor.insertText(change.text);
    }
    cursor.endEditBlock();
    result.count = count;
    return result;
}

}  // namespace RegexpReplace

#include "tools/regexpreplace.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVector>

namespace RegexpReplace {

QString SearchPattern(const QString& pattern)
{
    QString p = pattern;
    p.replace(QLatin1String("\\n"), QLatin1String("$"));
    return p;
}

QString InsertedText(const QString& replacement)
{
    QString r = replacement;
    r.replace(QLatin1String("\\n"), QLatin1String("\n"));
    r.replace(QLatin1String("\\t"), QLatin1String("\t"));
    return r;
}

QString Expand(const QString& inserted, const QRegExp& match)
{
    const int groups = match.captureCount();
    QString out;
    out.reserve(inserted.size());
    for (int i = 0; i < inserted.size(); ++i) {
        const QChar c = inserted.at(i);
        const bool marker = c == QLatin1Char('\\') || c == QLatin1Char('$');
        if (!marker || i + 1 >= inserted.size() || !inserted.at(i + 1).isDigit()) {
            out += c;
            continue;
        }
        // "\N" takes one digit; "$N" the longest number that names a group.
        int digits = 1;
        int group = inserted.at(i + 1).digitValue();
        if (c == QLatin1Char('$')) {
            while (i + 1 + digits < inserted.size() && inserted.at(i + 1 + digits).isDigit()) {
                const int longer = group * 10 + inserted.at(i + 1 + digits).digitValue();
                if (longer > groups)
                    break;
                group = longer;
                ++digits;
            }
        }
        if (group < 1 || group > groups) {
            out += c;
            continue;
        }
        out += match.cap(group);
        i += digits;
    }
    return out;
}

QString ReplaceLine(const QString& line, QRegExp& expression, const QString& inserted, bool join, int& count,
    bool& joinNext)
{
    joinNext = false;
    int found = 0;
    QString out;
    int copied = 0;
    int from = 0;
    while (from <= line.size()) {
        const int at = expression.indexIn(line, from, QRegExp::CaretAtZero);
        if (at < 0)
            break;
        const int length = expression.matchedLength();
        out += line.midRef(copied, at - copied);
        out += Expand(inserted, expression);
        ++found;
        copied = at + length;
        if (join && inserted.isEmpty() && copied == line.size())
            joinNext = true;
        // An empty match moves on by one character.
        from = length > 0 ? copied : at + 1;
        if (length == 0 && at < line.size()) {
            out += line.at(at);
            copied = at + 1;
        }
    }
    count += found;
    if (found == 0)
        return line;
    out += line.midRef(copied);
    return out;
}

int Apply(QTextDocument* document, const QString& pattern, const QString& replacement, bool ignoreCase,
    const Progress& progress)
{
    const bool join = pattern.contains(QLatin1String("\\n"));
    QRegExp expression(SearchPattern(pattern), ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive, QRegExp::RegExp);
    if (!expression.isValid() || pattern.isEmpty())
        return 0;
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
        const QString replaced = ReplaceLine(text, expression, inserted, join, found, joinNext);
        if (found > 0) {
            count += found;
            if (replaced != text || joinNext)
                changes.append({block.blockNumber(), replaced, joinNext && block.next().isValid()});
        }
        if (progress && block.blockNumber() % 1000 == 0)
            progress(block.blockNumber(), total);
    }
    if (changes.isEmpty())
        return count;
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
    return count;
}

}  // namespace RegexpReplace

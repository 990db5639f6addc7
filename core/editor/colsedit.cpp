#include "core/editor/colsedit.h"

#include "core/text/chartype.h"
#include "core/text/displaycolumn.h"

#include <QVector>

namespace ColsEdit {

// Columns count from 1, and a character covers the column when the column after it lies beyond.
// For "abc" and column 3, the columns after the characters are 2, 3 and 4, so index 2 is returned.
// Inside a tab or a two-cell character the index is that of the character itself.
Cover CoverAt(const QString& line, int column, int tabWidth)
{
    int x = 1;
    const int n = line.size();
    for (int i = 0; i < n;) {
        const DisplayColumn::Step step = DisplayColumn::Next(line, i, n, x, tabWidth);
        if (step.column > column)
            return {i, true};
        x = step.column;
        i = step.end;
    }
    // x is now the column just past the last character: "abc" reaches column 4 with index 3, but
    // not column 5.
    return {n, column <= x};
}

int ColumnAt(const QString& line, int index, int tabWidth)
{
    return DisplayColumn::At(line, 0, index, tabWidth);
}

namespace {

const QChar Space(' ');

// The run of a word that starts with the character `first` may go on over
// `c`: spaces run over spaces; anything else over characters of the first
// one's class, never over a space or "_".
bool continuesRun(QChar first, int firstClass, QChar c)
{
    if (first == Space)
        return c == Space;
    return c != Space && c != QLatin1Char('_') && CharType::CharClass(c, firstClass) == firstClass;
}

QString withoutLineBreaks(QString text)
{
    text.remove(QLatin1Char('\n'));
    text.remove(QLatin1Char('\r'));
    text.remove(QChar::ParagraphSeparator);
    return text;
}

}  // namespace

// Filling needs the column after the last character: "ab" ends at column 3, so column 5 takes 2
// spaces and the index becomes 4. The padding goes into the caller's own string. Without filling,
// a short line is left as it is and callers skip it.
bool Editor::Reach(QString& line, Cover& cover) const
{
    cover = CoverAt(line, m_column, m_tabWidth);
    if (cover.reaches)
        return true;
    if (!m_fill)
        return false;
    const int end = ColumnAt(line, line.size(), m_tabWidth);
    line += QString(m_column - end, Space);
    cover = {line.size(), true};
    return true;
}

Result Editor::Type(const QStringList& lines, Key key, const QString& text, bool overwrite) const
{
    Result r;
    r.lines = lines;
    for (int n = 0; n < r.lines.size(); ++n) {
        QString& line = r.lines[n];
        Cover cover;
        if (!Reach(line, cover))
            continue;
        const int i = cover.index;
        switch (key) {
        case Key::Backspace:
            if (i > 0) {
                line.remove(i - 1, 1);
                if (n == 0)
                    r.cursorShift = -1;
            }
            break;
        case Key::Delete:
            if (i < line.size())
                line.remove(i, 1);
            break;
        case Key::Text:
            if (overwrite) {
                // Replaces no more than the line has left: with "abc", index 2 and "xy", one
                // character goes and the line becomes "abxy". At the line end this only appends.
                line.replace(i, qMin(text.size(), line.size() - i), text);
            } else {
                line.insert(i, text);
                if (n == 0)
                    r.cursorShift = text.size();
            }
            break;
        }
    }
    return r;
}

Result Editor::Insert(const QStringList& lines, const QString& text, bool skipFirst) const
{
    const QString piece = withoutLineBreaks(text);
    Result r;
    r.lines = lines;
    if (piece.isEmpty())
        return r;
    for (int n = skipFirst ? 1 : 0; n < r.lines.size(); ++n) {
        QString& line = r.lines[n];
        Cover cover;
        if (!Reach(line, cover))
            continue;
        line.insert(cover.index, piece);
        if (n == 0)
            r.cursorShift = piece.size();
    }
    return r;
}

// The value is widened before qAbs because the smallest int has no positive counterpart. Zeros go
// between sign and digits, spaces before the sign: -5 in 3 characters is "-05" or " -5". A longer
// number is not cut, so 1234 in 2 stays "1234".
QString Editor::SerialText(int value, int digits, bool zero)
{
    const QString number = QString::number(qAbs(qint64(value)));
    const QString sign = value < 0 ? QStringLiteral("-") : QString();
    if (zero)
        return (sign + number).rightJustified(digits, Space);
    return sign + number.rightJustified(digits - sign.size(), QLatin1Char('0'));
}

// May return text that is no number, such as "1.2.3", or nothing; InsertNumbers then counts from
// 0.
QString Editor::NumberAt(const QString& line, int i)
{
    while (i < line.size() && line.at(i) == Space)
        ++i;
    if (i >= line.size() || line.at(i) < QLatin1Char('0') || line.at(i) > QLatin1Char('9'))
        return QString();
    int end = i;
    while (end < line.size()
        && ((line.at(end) >= QLatin1Char('0') && line.at(end) <= QLatin1Char('9')) || line.at(end) == QLatin1Char('.')))
        ++end;
    return line.mid(i, end - i);
}

// With start 1, step 1 and a short second line of three, the whole view writes 1 and 2, on the
// first and third line; the extraction view without filling writes 1 and 3.
Result Editor::InsertNumbers(const QStringList& lines, const Numbers& numbers) const
{
    Result r;
    r.lines = lines;
    if (numbers.step == 0)
        return r;
    qint64 value = numbers.start;
    for (QString& line : r.lines) {
        Cover cover;
        if (!extraction()) {
            // Numbers never fill: a short line keeps its number for the next.
            cover = CoverAt(line, m_column, m_tabWidth);
            if (!cover.reaches)
                continue;
        } else if (!Reach(line, cover)) {
            // Every shown line counts, numbered or not.
            value += numbers.step;
            continue;
        }
        QString text;
        if (numbers.additive) {
            bool ok = false;
            double found = NumberAt(line, cover.index).toDouble(&ok);
            if (!ok)
                found = 0.0;
            // Here step is the width, not an increment: 10 plus 1.5 with 2 decimals and width 8
            // gives "11.50" behind three spaces. A longer result is not cut.
            text = QString::number(found + numbers.addend, 'f', qMax(0, numbers.digits))
                       .rightJustified(numbers.step, Space);
        } else {
            text = SerialText(int(value), numbers.digits, numbers.zero);
            value += numbers.step;
        }
        line.insert(cover.index, text);
    }
    return r;
}

// Short lines are not filled, as they have nothing to delete at the column. A tab or wide
// character that covers the column counts as after it: side 0 keeps it, side 1 removes it.
Result Editor::DeleteToLineEdge(const QStringList& lines, int side) const
{
    Result r;
    r.lines = lines;
    for (int n = 0; n < r.lines.size(); ++n) {
        QString& line = r.lines[n];
        const Cover cover = CoverAt(line, m_column, m_tabWidth);
        if (!cover.reaches)
            continue;
        if (side == 0) {
            line.remove(0, cover.index);
            if (n == 0)
                r.cursorShift = -cover.index;
        } else {
            line.truncate(cover.index);
        }
    }
    return r;
}

// The character at the column (side 1) or before it (side 0) sets the class of the run, which then
// grows while continuesRun agrees. With "a   b", index 4 and side 0, the three spaces go, start is
// 1 and the cursor moves by -3.
Result Editor::DeleteWord(const QStringList& lines, int side) const
{
    Result r;
    r.lines = lines;
    for (int n = 0; n < r.lines.size(); ++n) {
        QString& line = r.lines[n];
        const Cover cover = CoverAt(line, m_column, m_tabWidth);
        if (!cover.reaches)
            continue;
        const int i = cover.index;
        if (side == 1) {
            if (i >= line.size())
                continue;
            const QChar first = line.at(i);
            const int cls = CharType::CharClass(first, 0);
            int end = i + 1;
            while (end < line.size() && continuesRun(first, cls, line.at(end)))
                ++end;
            line.remove(i, end - i);
        } else {
            if (i == 0)
                continue;
            const QChar first = line.at(i - 1);
            const int cls = CharType::CharClass(first, 0);
            // The test applies to the character before the column too, so
            // an underscore there removes nothing; the extraction view takes
            // that character whatever it is.
            int start = extraction() ? i - 1 : i;
            while (start > 0 && continuesRun(first, cls, line.at(start - 1)))
                --start;
            line.remove(start, i - start);
            if (n == 0)
                r.cursorShift = start - i;
        }
    }
    return r;
}

// Works in three passes: find the occurrences in each line, raise one target column per occurrence
// index until it suits every line, then pad. For "a=1" and "bbb=2" with "=", the columns are 2 and
// 4, the target becomes 4 and the first line turns into "a  =1".
Result Editor::Align(const QStringList& lines, const QString& wanted, bool wantedRepeat) const
{
    Result r;
    r.lines = lines;
    if (wanted.isEmpty())
        return r;
    const QString text = extraction() ? wanted.left(1) : wanted;
    const bool repeat = wantedRepeat && !extraction();
    const bool lineEnd = text == QLatin1String("\n");
    // The lines as they are measured: filled up first in the extraction view.
    QStringList measured = lines;
    // Occurrence indexes of every line; an empty list for a line that takes
    // no part.
    QVector<QVector<int>> found(lines.size());
    for (int n = 0; n < lines.size(); ++n) {
        QString& line = measured[n];
        Cover cover = CoverAt(line, m_column, m_tabWidth);
        if (extraction() && !Reach(line, cover))
            continue;
        if (!cover.reaches)
            continue;
        if (lineEnd) {
            found[n].append(line.size());
            continue;
        }
        int at = line.indexOf(text, cover.index, Qt::CaseSensitive);
        while (at >= 0) {
            found[n].append(at);
            if (!repeat)
                break;
            at = line.indexOf(text, at + 1, Qt::CaseSensitive);
        }
    }
    // Target columns, one per occurrence index.
    QVector<int> targets;
    for (int n = 0; n < lines.size(); ++n) {
        int shift = 0;
        for (int k = 0; k < found.at(n).size(); ++k) {
            const int x = ColumnAt(measured.at(n), found.at(n).at(k), m_tabWidth);
            if (k >= targets.size()) {
                targets.append(x + shift);
            } else if (targets.at(k) < x + shift) {
                // Later targets rise by the same amount, since the padding before occurrence k
                // pushes the rest of a line along.
                const int rise = x + shift - targets.at(k);
                for (int j = k; j < targets.size(); ++j)
                    targets[j] += rise;
            }
            shift = targets.at(k) - x;
        }
    }
    for (int n = 0; n < r.lines.size(); ++n) {
        QString& line = r.lines[n];
        // Only a line with an occurrence takes over its filled-up text; the others stay unpadded.
        if (!found.at(n).isEmpty())
            line = measured.at(n);
        int added = 0;
        for (int k = 0; k < found.at(n).size() && k < targets.size(); ++k) {
            const int at = found.at(n).at(k) + added;
            // The column is measured on the line as padded so far, as a tab may take up part of
            // the earlier spaces.
            const int pad = targets.at(k) - ColumnAt(line, at, m_tabWidth);
            if (pad > 0) {
                line.insert(at, QString(pad, Space));
                added += pad;
            }
        }
    }
    return r;
}

Result Editor::Append(const QStringList& lines, const QString& text) const
{
    Result r;
    r.lines = lines;
    for (QString& line : r.lines)
        line += text;
    return r;
}

// With centre "=" and end ";", "  a=b;" becomes "  b=a;". Without an end string, or when it is not
// found, the part after centre reaches to the line end.
Result Editor::Swap(const QStringList& lines, const QString& centre, const QString& end) const
{
    Result r;
    r.lines = lines;
    if (centre.isEmpty())
        return r;
    for (QString& line : r.lines) {
        int j = 0;
        if (!extraction()) {
            while (j < line.size() && line.at(j).unicode() <= 0x20)
                ++j;
        } else {
            while (j < line.size() && (line.at(j) == Space || line.at(j) == QLatin1Char('\t')))
                ++j;
        }
        if (j >= line.size())
            continue;
        const int c = extraction() ? line.indexOf(centre, j, Qt::CaseInsensitive)
                                   : line.indexOf(centre, j + 1, Qt::CaseSensitive);
        if (c < 0)
            continue;
        const int after = c + centre.size();
        if (extraction() && after >= line.size())
            continue;
        const QString lead = line.left(j);
        const QString first = line.mid(j, c - j);
        // The centre as the line spells it (found ignoring case in the view).
        const QString middle = line.mid(c, centre.size());
        const int e = end.isEmpty() ? -1 : line.indexOf(end, after, Qt::CaseSensitive);
        if (e < 0)
            line = lead + line.mid(after) + middle + first;
        else
            line = lead + line.mid(after, e - after) + middle + first + line.mid(e);
    }
    return r;
}

Result Editor::UpperCase(const QStringList& lines) const
{
    Result r;
    r.lines = lines;
    for (QString& line : r.lines) {
        Cover cover;
        if (!Reach(line, cover) || cover.index >= line.size())
            continue;
        // QChar::toUpper gives one character for one, so the line keeps its length and the cursor
        // needs no shift.
        line[cover.index] = line.at(cover.index).toUpper();
    }
    return r;
}

}  // namespace ColsEdit

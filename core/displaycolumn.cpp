/*
 * Turns string indices into display columns and back by stepping CharType::NextColumn one UTF-16
 * unit at a time. Columns count from 1 at the start of the range, so a range that begins mid-line
 * is measured as if its first character stood in column 1. Out-of-range limits are clamped to the
 * text.
 */
#include "core/displaycolumn.h"

#include "core/chartype.h"

namespace DisplayColumn {

int At(const QString& text, int from, int to, int tabWidth)
{
    int column = 1;
    to = qMin(to, text.size());
    for (int i = qMax(from, 0); i < to; ++i)
        column = CharType::NextColumn(text.at(i).unicode(), column, tabWidth);
    return column;
}

int IndexAtColumn(const QString& text, int from, int to, int column, int tabWidth)
{
    to = qMin(to, text.size());
    int i = qMax(from, 0);
    int c = 1;
    while (c < column && i < to) {
        const int next = CharType::NextColumn(text.at(i).unicode(), c, tabWidth);
        // A character that straddles the wanted column is not passed: if it spans columns 2 to 4
        // and column 3 is asked for, its own index is returned.
        if (next > column)
            break;
        c = next;
        ++i;
    }
    return i;
}

QString LeadingIndent(const QString& line, int column, int tabWidth)
{
    QString indent;
    int c = 1;
    for (const QChar ch : line) {
        if (!ch.isSpace() || ch == QChar::ParagraphSeparator || ch == QLatin1Char('\n'))
            break;
        indent += ch;
        if (c >= column || indent.size() >= column)
            break;
        c = CharType::NextColumn(ch.unicode(), c, tabWidth);
    }
    return indent;
}

}  // namespace DisplayColumn

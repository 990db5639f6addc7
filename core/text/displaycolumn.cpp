/*
 * Walks a line from column 1, turning indexes into display columns and back. The column is carried
 * from step to step because a tab's width depends on where it starts. LeadingIndent advances by
 * single QChars instead of calling Next.
 */
#include "core/text/displaycolumn.h"

#include "core/text/chartype.h"

namespace DisplayColumn {

Step Next(const QString& text, int i, int to, int column, int tabWidth, Rule rule)
{
    const QChar ch = text.at(i);
    // A pair cut by `to` is measured as a lone half, so end never passes `to`.
    if (ch.isHighSurrogate() && i + 1 < to && text.at(i + 1).isLowSurrogate()) {
        const uint code = QChar::surrogateToUcs4(ch, text.at(i + 1));
        return {i + 2, CharType::NextColumn(int(code), column, tabWidth, rule)};
    }
    return {i + 1, CharType::NextColumn(ch.unicode(), column, tabWidth, rule)};
}

int At(const QString& text, int from, int to, int tabWidth, Rule rule)
{
    int column = 1;
    to = qMin(to, text.size());
    for (int i = qMax(from, 0); i < to;) {
        const Step step = Next(text, i, to, column, tabWidth, rule);
        i = step.end;
        column = step.column;
    }
    return column;
}

int IndexAtColumn(const QString& text, int from, int to, int column, int tabWidth, Rule rule)
{
    to = qMin(to, text.size());
    int i = qMax(from, 0);
    int c = 1;
    while (c < column && i < to) {
        const Step step = Next(text, i, to, c, tabWidth, rule);
        // With tab width 4, a leading tab ends at column 5, so a target of 3 stops before it.
        if (step.column > column)
            break;
        c = step.column;
        i = step.end;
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
        // Tested after appending: for column 5 and tab width 4, a second tab starts at 5 and is
        // still copied.
        if (c >= column || indent.size() >= column)
            break;
        c = CharType::NextColumn(ch.unicode(), c, tabWidth);
    }
    return indent;
}

}  // namespace DisplayColumn

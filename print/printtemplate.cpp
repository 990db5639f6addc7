/*
 * Prepares the strings that a page shows. For a band, bandHtml() builds the table around the
 * user's three texts, and substitute() later fills its placeholders with the values of one page,
 * so the same template serves all pages. expandTabs() works on single body lines and is
 * independent of the other two.
 */
#include "print/printtemplate.h"

#include "core/text/displaycolumn.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace PrintTemplate {

QString bandHtml(const QString& left, const QString& center, const QString& right)
{
    return QStringLiteral(
        "<font color=black><table width=\"100%\">  <tr>    <td align=\"left\">%1</td>    <td "
        "align=\"center\">%2</td>    <td align=\"right\">%3</td>  </tr></table></font>")
        .arg(left, center, right);
}

QString substitute(const QString& html, const Values& values)
{
    static const QRegularExpression placeholder(QStringLiteral("&(name|fullpath|page|allpage|date);"));
    QString out;
    out.reserve(html.size() + 64);
    // done is the end of the part of html already copied. For "&page;/&allpage;" on page 2 of 5
    // the loop appends "2", then the "/" between the matches, then "5".
    int done = 0;
    auto it = placeholder.globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += html.midRef(done, m.capturedStart() - done);
        const QStringRef word = m.capturedRef(1);
        QString value;
        if (word == QLatin1String("name")) {
            value = values.filePath.isEmpty() ? QString() : QFileInfo(values.filePath).fileName();
        } else if (word == QLatin1String("fullpath")) {
            value = values.filePath.isEmpty() ? QString() : QFileInfo(values.filePath).filePath();
        } else if (word == QLatin1String("page")) {
            value = QString::number(values.page);
        } else if (word == QLatin1String("allpage")) {
            // The last branch below takes whatever word is left, which is the date; a word added
            // to the pattern needs its own branch before it.
            value = QString::number(values.pageCount);
        } else {
            const QDate date = values.date.isValid() ? values.date : QDate::currentDate();
            value = values.dateFormat.isEmpty() ? date.toString(Qt::TextDate) : date.toString(values.dateFormat);
        }
        out += value.toHtmlEscaped();
        done = m.capturedEnd();
    }
    // Copies the rest after the last match, or the whole template if nothing matched.
    out += html.midRef(done);
    return out;
}

QString expandTabs(const QString& line, int tabWidth)
{
    if (!line.contains(QLatin1Char('\t')))
        return line;
    QString out;
    out.reserve(line.size() + 16);
    // Columns count from 1: with a tab width of 4, a tab after "a" stands in column 2 and the next
    // stop is column 5, so it becomes three spaces.
    int column = 1;
    // Quoting starts afresh on each line; an unclosed quote keeps the remaining tabs of its line.
    bool quoted = false;
    for (int i = 0; i < line.size();) {
        const QChar c = line.at(i);
        const DisplayColumn::Step step =
            DisplayColumn::Next(line, i, line.size(), column, qMax(1, tabWidth), DisplayColumn::Rule::HalfKana);
        if (c == QLatin1Char('\t') && !quoted)
            out += QString(step.column - column, QLatin1Char(' '));
        else
            out += line.midRef(i, step.end - i);
        // A tab kept inside quotes counts one column.
        column = c == QLatin1Char('\t') && quoted ? column + 1 : step.column;
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        // A step can cover more than one QChar, as for a surrogate pair, so the index jumps to its
        // end instead of advancing by one.
        i = step.end;
    }
    return out;
}

}  // namespace PrintTemplate

/*
 * Converts blanks in either direction, walking each line once while carrying a 0-based display
 * column and a flag for being between quotes. Both walks measure characters with the same step
 * function, so spaces and tabs agree on where a column lies. ConvertText drives them over a whole
 * text; CutLike divides such a result by counting line breaks, which works because neither
 * direction adds or removes one.
 */
#include "core/editor/tabspaceconvert.h"

#include "core/text/displaycolumn.h"

#include <QStringList>

namespace TabSpace {

namespace {

const QChar kQuote('"');
const QChar kTab('\t');
const QChar kSpace(' ');

// The 0-based column after the character at index i of line, which starts
// at column, and where the character ends: a surrogate pair is one
// character.
DisplayColumn::Step stepOver(const QString& line, int i, int column, int tabWidth)
{
    // DisplayColumn::Next counts columns from 1, hence the + 1 here and the decrement below. The
    // floor of 1 serves TabToSpcLine, which steps over ordinary characters even when the tab width
    // is below 1.
    DisplayColumn::Step step =
        DisplayColumn::Next(line, i, line.size(), column + 1, qMax(1, tabWidth), DisplayColumn::Rule::HalfKana);
    --step.column;
    return step;
}

// The replacement of a run of `run` spaces whose first space stands at the
// 0-based column `firstColumn`; an empty result keeps the run.
QString runReplacement(int run, int firstColumn, int tabWidth)
{
    int tabs = run / tabWidth;
    int spaces = run % tabWidth;
    if (tabs == 0)
        return QString();
    // The first tab only reaches the next stop, so the columns before the run are made up in
    // spaces. At width 4, a run of 6 from column 3 gives one tab (to 4) and 2 + 3 = 5 spaces,
    // ending at 9 as before; a run of 5 gives 1 + 3 = 4, which becomes a second tab.
    spaces += firstColumn % tabWidth;
    if (spaces == tabWidth) {
        ++tabs;
        spaces = 0;
    }
    return QString(tabs, kTab) + QString(spaces, kSpace);
}

}  // namespace

QString SpcToTabLine(const QString& line, int tabWidth)
{
    if (tabWidth < 1)
        return line;
    QString out;
    out.reserve(line.size());
    int column = 0;        // 0-based display column after the character
    int run = 0;           // spaces in the current run
    int runColumn = 0;     // 0-based column of the run's first space
    bool quoted = false;

    auto flushRun = [&]() {
        if (run > 1) {
            const QString repl = runReplacement(run, runColumn, tabWidth);
            out += repl.isEmpty() ? QString(run, kSpace) : repl;
        } else if (run == 1) {
            out += kSpace;
        }
        run = 0;
    };

    for (int i = 0; i < line.size();) {
        const QChar x = line.at(i);
        const DisplayColumn::Step step = stepOver(line, i, column, tabWidth);
        column = step.column;
        if (x == kSpace && !quoted) {
            if (run == 0)
                runColumn = column - 1;
            ++run;
            i = step.end;
            continue;
        }
        // Must come before the quote flag changes and the character is copied: the run stands in
        // front of both.
        flushRun();
        if (x == kQuote)
            quoted = !quoted;
        out += line.midRef(i, step.end - i);
        i = step.end;
    }
    flushRun();
    return out;
}

QString TabToSpcLine(const QString& line, int tabWidth)
{
    QString out;
    out.reserve(line.size() + line.size() / 4);
    int column = 0;
    bool quoted = false;
    for (int i = 0; i < line.size();) {
        const QChar x = line.at(i);
        // The column may stand still here, as it only serves to size tabs and none gets past this
        // branch at such a width.
        if (x == kTab && tabWidth < 1) {
            out += quoted ? x : kSpace;
            ++i;
            continue;
        }
        const DisplayColumn::Step step = stepOver(line, i, column, tabWidth);
        if (x == kTab && !quoted)
            out += QString(step.column - column, kSpace);
        else
            out += line.midRef(i, step.end - i);
        if (x == kQuote)
            quoted = !quoted;
        column = step.column;
        i = step.end;
    }
    return out;
}

Result ConvertText(const QString& text, Direction direction, int tabWidth,
    const std::function<bool()>& keepGoing, const Progress& progress)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    Result result;
    result.lineCount = lines.size();
    result.text.reserve(text.size() + text.size() / 8);
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0)
            result.text += QLatin1Char('\n');
        if (!result.cancelled && keepGoing && !keepGoing())
            result.cancelled = true;
        if (result.cancelled) {
            result.text += lines.at(i);
            continue;
        }
        if (progress && i % 100 == 0)
            progress(i, lines.size());
        result.text += direction == Direction::SpacesToTabs ? SpcToTabLine(lines.at(i), tabWidth)
                                                            : TabToSpcLine(lines.at(i), tabWidth);
        ++result.linesConverted;
    }
    return result;
}

QStringList CutLike(const QString& converted, const QStringList& pieces)
{
    QStringList cut;
    int start = 0;
    for (const QString& piece : pieces) {
        int end = start;
        // Each pass moves to the start of the next line. The converted text must hold all these
        // breaks, as a miss would turn -1 into 0 and restart the search at the top. For pieces
        // "a\nb" and "c", the first cut is 0..3 and the second starts at 4.
        for (int breaks = piece.count(QLatin1Char('\n')); breaks > 0; --breaks)
            end = converted.indexOf(QLatin1Char('\n'), end) + 1;
        end = converted.indexOf(QLatin1Char('\n'), end);
        if (end < 0)
            end = converted.size();
        cut.append(converted.mid(start, end - start));
        start = end + 1;
    }
    return cut;
}

}  // namespace TabSpace

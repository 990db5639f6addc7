#include "bench/benchcommand.h"

#include "compare/comparefile.h"
#include "compare/comparelayout.h"
#include "compare/comparesettings.h"
#include "compare/engine/textcomparison.h"

#include <QElapsedTimer>
#include <QTextStream>

namespace {

// Reads a pane's file as the compare window does (its code detected, the
// settings' size limit) and takes the part the window compares: from the
// first line on.
bool readPane(const QString& path, SplitText* split)
{
    const CompareSettings* s = CompareSettings::Instance();
    const CompareFileText read = ReadCompareFile({path, TextFormat(), s->FileSizeLimit(), s->detection()});
    if (read.status != CompareFileText::Read) {
        QTextStream(stderr) << read.message << '\n';
        return false;
    }
    *split = SplitAtStartLine(read.text, 0);
    return true;
}

// A row differs when a side is padding or carries a changed range.
bool rowChanged(const AlignedLine& row)
{
    return row.left.padding || row.right.padding || !row.left.ranges.isEmpty() || !row.right.ranges.isEmpty();
}

// One side of a row: "-" for padding, else the changed ranges and the text.
QString sideText(const AlignedLineSide& side)
{
    if (side.padding)
        return QStringLiteral("-");
    QString out;
    for (auto it = side.ranges.cbegin(); it != side.ranges.cend(); ++it)
        out += QStringLiteral("[%1,%2]").arg(it.key()).arg(it.value());
    return out + QLatin1Char(' ') + side.text;
}

int runDiff(QStringList args)
{
    const bool listRows = args.removeAll(QStringLiteral("--rows")) > 0;
    if (args.size() != 2) {
        QTextStream(stderr) << "usage: tavrin-bench diff LEFT RIGHT [--rows]\n";
        return 2;
    }
    QElapsedTimer timer;
    timer.start();
    CompareSettings::Instance()->Load();
    SplitText left, right;
    if (!readPane(args.at(0), &left) || !readPane(args.at(1), &right))
        return 1;
    CompareOptions options;
    options.whitespace = CompareSettings::Instance()->whitespace;
    // The rows stay until the process ends, as they stay in the compare
    // window: taking them down again is not part of a comparison.
    const TextComparison& result = *new TextComparison(CompareTexts(left.body, right.body, options));
    int changed = 0;
    for (const AlignedLine& row : result.rows)
        changed += rowChanged(row) ? 1 : 0;
    const qint64 ms = timer.elapsed();
    QTextStream out(stdout);
    out << "rows: " << result.rows.size() << '\n' << "changed: " << changed << '\n';
    if (listRows) {
        for (const AlignedLine& row : result.rows)
            out << sideText(row.left) << '\t' << sideText(row.right) << '\n';
    }
    out.flush();
    QTextStream err(stderr);
    if (result.coarse)
        err << "coarse: the time limit ran out, part of the texts compared as whole runs\n";
    err << "ms: " << ms << '\n';
    return 0;
}

}  // namespace

static BenchCommand cmd("diff", "LEFT RIGHT [--rows]  (rows, changed rows; --rows: every row)", runDiff);

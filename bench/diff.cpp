#include "bench/benchcommand.h"

#include "compare/engine/textcomparison.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#include <climits>

namespace {

bool readUtf8(const QString& path, QString* text)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        QTextStream(stderr) << "cannot read " << path << ": " << file.errorString() << '\n';
        return false;
    }
    // Decoded straight from the mapped file: no second copy of the bytes.
    const qint64 size = file.size();
    if (size > INT_MAX) {
        QTextStream(stderr) << "too large: " << path << '\n';
        return false;
    }
    if (size == 0) {
        text->clear();
        return true;
    }
    const uchar* bytes = file.map(0, size);
    *text = NormalizeLineBreaks(bytes ? QString::fromUtf8(reinterpret_cast<const char*>(bytes), int(size))
                                      : QString::fromUtf8(file.readAll()));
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
    QString left, right;
    if (!readUtf8(args.at(0), &left) || !readUtf8(args.at(1), &right))
        return 1;
    // The rows stay until the process ends, as they stay in the compare
    // window: taking them down again is not part of a comparison.
    const TextComparison& result = *new TextComparison(CompareTexts(left, right, CompareOptions()));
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

static BenchCommand cmd("diff", "LEFT RIGHT [--rows]  (UTF-8 files; rows, changed rows; --rows: every row)", runDiff);

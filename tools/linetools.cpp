#include "tools/linetools.h"

#include "core/text/chartype.h"
#include "tools/linekeeper.h"

#include <QFileInfo>
#include <QStringView>
#include <QThread>

#include <algorithm>
#include <thread>
#include <vector>

namespace LineTools {

namespace {

const QChar Tab('\t');
const QChar LineFeed('\n');

int keyWidth(QChar c)
{
    return CharType::CellWidth(c.unicode(), CharType::WidthRule::KeyColumns);
}

// A line with its key texts, cut once.
struct Item {
    QStringView line;
    std::array<QStringView, 3> keys;
};

// The first line with at least `length` characters; -1 when none.
int sampleLine(const QVector<QStringView>& lines, int length)
{
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.at(i).size() >= length)
            return i;
    }
    return -1;
}

QVector<QStringView> splitViews(const QString& text)
{
    QVector<QStringView> lines;
    lines.reserve(int(text.count(LineFeed)) + 1);
    const QStringView all(text);
    int start = 0;
    for (;;) {
        const int end = text.indexOf(LineFeed, start);
        if (end < 0) {
            lines.append(all.mid(start));
            break;
        }
        lines.append(all.mid(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The pieces after one empty piece that follows a final line break is
// dropped.
QVector<QStringView> lineViews(const QString& text)
{
    QVector<QStringView> lines = splitViews(text);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

std::array<KeyRange, 3> rangesOf(const QString& sample, const std::array<Key, 3>& keys)
{
    std::array<KeyRange, 3> ranges;
    for (int k = 0; k < 3; ++k)
        ranges[size_t(k)] = KeyRangeOf(sample, keys[size_t(k)]);
    return ranges;
}

// Sorts on several threads: runs sorted apart, then merged pairwise.
template <typename T, typename Less>
void parallelSort(std::vector<T>& items, Less less, bool stable)
{
    const size_t n = items.size();
    const int threads = qBound(1, QThread::idealThreadCount(), 8);
    if (n < 20000 || threads == 1) {
        stable ? std::stable_sort(items.begin(), items.end(), less) : std::sort(items.begin(), items.end(), less);
        return;
    }
    std::vector<size_t> bounds;
    for (int t = 0; t <= threads; ++t)
        bounds.push_back(n * size_t(t) / size_t(threads));
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            auto first = items.begin() + long(bounds[size_t(t)]);
            auto last = items.begin() + long(bounds[size_t(t) + 1]);
            stable ? std::stable_sort(first, last, less) : std::sort(first, last, less);
        });
    }
    for (std::thread& w : workers)
        w.join();
    for (size_t width = 1; width < size_t(threads); width *= 2) {
        std::vector<std::thread> mergers;
        for (size_t t = 0; t + width < size_t(threads); t += 2 * width) {
            const size_t lo = bounds[t];
            const size_t mid = bounds[t + width];
            const size_t hi = bounds[qMin(t + 2 * width, size_t(threads))];
            mergers.emplace_back([&items, lo, mid, hi, less] {
                std::inplace_merge(items.begin() + long(lo), items.begin() + long(mid), items.begin() + long(hi), less);
            });
        }
        for (std::thread& m : mergers)
            m.join();
    }
}

template <typename T, typename Line>
QString joinLines(const std::vector<T>& items, Line lineOf, const Progress& progress)
{
    qsizetype size = 0;
    for (const T& item : items)
        size += lineOf(item).size() + 1;
    QString out;
    out.reserve(int(size));
    for (size_t i = 0; i < items.size(); ++i) {
        if (progress && i % 10000 == 0)
            progress(int(i), int(items.size()));
        out.append(lineOf(items[i]));
        out.append(LineFeed);
    }
    return out;
}

}  // namespace

QString ResultTag(int kind)
{
    switch (kind) {
    case int(Kind::Sort):
        return QStringLiteral(".Sort");
    case int(Kind::Uniq):
        return QStringLiteral(".Uniq");
    case int(Kind::UnUniq):
        return QStringLiteral(".UnUniq");
    case int(Kind::Only):
        return QStringLiteral(".Only");
    case int(Kind::Contain):
        return QStringLiteral(".Contain");
    case int(Kind::NotContain):
        return QStringLiteral(".NotContain");
    default:
        return QString();
    }
}

int ColumnToIndex(const QString& line, int columns)
{
    if (columns <= 0)
        return 0;
    int width = 0;
    int i = 0;
    for (; i < line.size() && width < columns; ++i)
        width += keyWidth(line.at(i));
    // Past the end each missing column is one character.
    if (width < columns)
        i += columns - width;
    return i;
}

KeyRange KeyRangeOf(const QString& sample, const Key& key)
{
    KeyRange range;
    if (key.length <= 0)
        return range;
    int first = ColumnToIndex(sample, key.start) - 1;
    range.count = ColumnToIndex(sample, key.start + key.length) - first;
    range.first = qMax(first, 0);
    return range;
}

QStringList SplitLines(const QString& text)
{
    QStringList out;
    for (const QStringView line : lineViews(text))
        out.append(line.toString());
    return out;
}

Outcome Sort(const QString& text, const SortOptions& options, const Progress& progress)
{
    Outcome outcome;
    const auto& keys = options.keys;
    if (keys[0].length > 0 && text.contains(Tab)) {
        outcome.failure = Failure::Tab;
        return outcome;
    }
    const QVector<QStringView> lines = lineViews(text);
    const int needed = keys[0].length + keys[1].length + keys[2].length;
    const int sample = sampleLine(lines, needed);
    if (sample < 0) {
        if (!lines.isEmpty() || needed > 0)
            outcome.failure = Failure::LineLength;
        return outcome;
    }
    const std::array<KeyRange, 3> ranges = rangesOf(lines.at(sample).toString(), keys);
    const Qt::CaseSensitivity cs = options.ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    if (progress)
        progress(10, 100);

    if (ranges[0].count == 0) {
        // Whole lines; equal lines are alike, so no stable sort is needed.
        std::vector<QStringView> views(lines.cbegin(), lines.cend());
        parallelSort(views, [cs](QStringView a, QStringView b) { return a.compare(b, cs) < 0; }, false);
        if (progress)
            progress(20, 100);
        outcome.text = joinLines(views, [](QStringView v) { return v; }, progress);
        return outcome;
    }
    std::vector<Item> items(size_t(lines.size()));
    for (int i = 0; i < lines.size(); ++i) {
        Item& item = items[size_t(i)];
        item.line = lines.at(i);
        for (size_t k = 0; k < 3; ++k)
            item.keys[k] = ranges[k].count > 0 ? CutKey(item.line, ranges[k]) : QStringView();
    }
    const std::array<bool, 3> descending = options.descending;
    const std::array<bool, 3> used{{true, ranges[1].count > 0, ranges[2].count > 0}};
    parallelSort(items,
        [cs, descending, used](const Item& a, const Item& b) {
            for (size_t k = 0; k < 3; ++k) {
                if (!used[k])
                    continue;
                const int c = a.keys[k].compare(b.keys[k], cs);
                if (c != 0)
                    return descending[k] ? c > 0 : c < 0;
            }
            return false;
        },
        true);
    if (progress)
        progress(20, 100);
    outcome.text = joinLines(items, [](const Item& item) { return item.line; }, progress);
    return outcome;
}

Outcome Uniq(const QString& text, Kind kind, const UniqOptions& options, const QString& pattern,
    const Progress& progress)
{
    Outcome outcome;
    const auto& keys = options.keys;
    const bool keyed = kind == Kind::Uniq || kind == Kind::UnUniq || kind == Kind::Only;
    if (keyed && keys[0].length > 0 && text.contains(Tab)) {
        outcome.failure = Failure::Tab;
        return outcome;
    }
    const QVector<QStringView> lines = lineViews(text);
    std::array<KeyRange, 3> ranges;
    if (keyed) {
        const int needed = keys[0].length + keys[1].length + keys[2].length;
        const int sample = sampleLine(lines, needed);
        if (sample < 0) {
            if (!lines.isEmpty() || needed > 0)
                outcome.failure = Failure::LineLength;
            return outcome;
        }
        ranges = rangesOf(lines.at(sample).toString(), keys);
    }
    const Qt::CaseSensitivity cs = options.ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    QString out;
    out.reserve(text.size() + 1);
    LineKeeper keeper(kind, ranges, cs, pattern, [&out](QStringView line) {
        out.append(line);
        out.append(LineFeed);
    });
    const int total = lines.size();
    for (int i = 0; i < total; ++i) {
        keeper.Add(lines.at(i));
        if (progress && i % 10000 == 0)
            progress(i, total);
    }
    keeper.Finish();
    outcome.text = out;
    return outcome;
}

QString ResultName(int kind, const QString& completeBaseName, const QStringList& openBaseNames)
{
    const QString tag = ResultTag(kind);
    if (!completeBaseName.contains(tag))
        return completeBaseName + tag;
    const QString base = completeBaseName.left(completeBaseName.indexOf(QLatin1Char('.')));
    int n = 1;
    for (const QString& name : openBaseNames) {
        if (!name.contains(tag))
            continue;
        n = qMax(n, name.mid(name.lastIndexOf(QLatin1Char('.')) + 1).toInt());
    }
    return base + tag + QLatin1Char('.') + QString::number(n + 1);
}

QString ResultPath(int kind, const QString& sourcePath, const QStringList& openPaths)
{
    if (sourcePath.isEmpty())
        return QString();
    QStringList names;
    for (const QString& path : openPaths) {
        if (!path.isEmpty())
            names.append(QFileInfo(path).completeBaseName());
    }
    const QFileInfo source(sourcePath);
    return source.path() + QLatin1Char('/') + ResultName(kind, source.completeBaseName(), names)
        + QLatin1Char('.') + source.suffix();
}

}  // namespace LineTools

#include "tools/linetools.h"

#include "core/text/displaycolumn.h"
#include "core/text/findpattern.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringView>
#include <QThread>

#include <algorithm>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

namespace LineTools {

namespace {

const QChar Tab('\t');
const QChar LineFeed('\n');

// The lines of a text in turn: pieces split at "\n", where one empty piece
// after a final line break is no line.
class LineWalk
{
public:
    explicit LineWalk(QStringView text) : m_text(text) {}

    bool Next(QStringView* line)
    {
        if (m_at >= m_text.size())
            return false;
        qsizetype end = m_text.indexOf(LineFeed, m_at);
        if (end < 0)
            end = m_text.size();
        *line = m_text.mid(m_at, end - m_at);
        m_at = end + 1;
        return true;
    }

    // Where the next line starts.
    qsizetype Position() const { return m_at; }

private:
    QStringView m_text;
    qsizetype m_at = 0;
};

// The first line with at least `length` characters.
std::optional<QStringView> sampleLine(QStringView text, int length)
{
    LineWalk lines(text);
    QStringView line;
    while (lines.Next(&line)) {
        if (line.size() >= length)
            return line;
    }
    return std::nullopt;
}

// The character ranges of the keys of a run, from its sample line: the
// first line that holds as many characters as the key lengths together. A
// keyed run fails on a text with a tab, and when no line is long enough
// (an empty text is enough for no keys).
Failure keyRanges(QStringView text, const std::array<Key, 3>& keys, std::array<KeyRange, 3>* ranges)
{
    if (keys[0].length > 0 && text.contains(Tab))
        return Failure::Tab;
    const int needed = keys[0].length + keys[1].length + keys[2].length;
    const std::optional<QStringView> sample = sampleLine(text, needed);
    if (!sample)
        return text.isEmpty() && needed <= 0 ? Failure::None : Failure::LineLength;
    const QString line = sample->toString();
    for (size_t k = 0; k < 3; ++k)
        (*ranges)[k] = KeyRangeOf(line, keys[k]);
    return Failure::None;
}

std::vector<QStringView> linesOf(QStringView text)
{
    std::vector<QStringView> lines;
    lines.reserve(size_t(text.count(LineFeed)) + 1);
    LineWalk walk(text);
    QStringView line;
    while (walk.Next(&line))
        lines.push_back(line);
    return lines;
}

// Writes lines in turn, each followed by "\n", from a place in a result.
// A result is made of lines of its source, so room for the source and one
// line break more is always enough.
class LineWriter
{
public:
    explicit LineWriter(QChar* at) : m_at(at) {}

    void Append(QStringView line)
    {
        std::memcpy(m_at, line.data(), size_t(line.size()) * sizeof(QChar));
        m_at += line.size();
        *m_at++ = LineFeed;
    }

    QChar* End() const { return m_at; }

private:
    QChar* m_at;
};

// A key's characters of a line; empty when the line is too short.
QStringView CutKey(QStringView line, const KeyRange& range)
{
    if (range.first >= line.size())
        return QStringView();
    return line.mid(range.first, qMin(range.count, int(line.size()) - range.first));
}

// When two lines count as equal for the uniq family: their keys, or the
// whole lines when key 1 is unused.
struct LineMatch {
    std::array<KeyRange, 3> ranges;
    Qt::CaseSensitivity cs = Qt::CaseSensitive;

    bool Equal(QStringView a, QStringView b) const
    {
        if (ranges[0].count == 0)
            return same(a, b);
        for (const KeyRange& range : ranges) {
            if (range.count > 0 && !same(CutKey(a, range), CutKey(b, range)))
                return false;
        }
        return true;
    }

private:
    bool same(QStringView a, QStringView b) const
    {
        if (cs == Qt::CaseSensitive)
            return a.size() == b.size() && std::memcmp(a.data(), b.data(), size_t(a.size()) * sizeof(QChar)) == 0;
        return a.compare(b, cs) == 0;
    }
};

bool isKeyed(Kind kind)
{
    return kind == Kind::Uniq || kind == Kind::UnUniq || kind == Kind::Only;
}

// Which lines a run of the uniq family or a line filter keeps, decided one
// line at a time. Lines go in with Add() in text order; the kept ones come
// out through keep, in text order, as soon as they are known: Uniq keeps
// the last line of each run of adjacent lines with equal keys, UnUniq every
// line of a run of two or more, Only the lines that stand alone, Contain
// and NotContain the lines that the pattern matches or does not match. A
// line given to Add() must stay valid until the next Add() or Finish().
template <typename Keep>
class LineKeeper
{
public:
    LineKeeper(Kind kind, const LineMatch& match, const QString& pattern, Keep keep)
        : m_kind(kind)
        , m_match(match)
        , m_keep(keep)
        , m_matchesAll(pattern.isEmpty())
        , m_expression(pattern, FindOptions{false, false, true})
    {
    }

    // False when the filter's expression gave up on the line: the run
    // cannot tell which lines to keep.
    bool Add(QStringView line)
    {
        if (!isKeyed(m_kind)) {
            // The line is matched where it stands, without a copy: the
            // expression goes before the text does.
            bool matches = m_matchesAll;
            if (!m_matchesAll) {
                const FindMatch found
                    = m_expression.matchInLine(QString::fromRawData(line.data(), int(line.size())), 0);
                if (found.overLimit)
                    return false;
                matches = found.isValid();
            }
            if (matches == (m_kind == Kind::Contain))
                m_keep(line);
            return true;
        }
        if (m_runLength > 0 && m_match.Equal(m_previous, line)) {
            ++m_runLength;
            if (m_kind == Kind::UnUniq) {
                if (m_runLength == 2)
                    m_keep(m_previous);
                m_keep(line);
            }
        } else {
            endRun();
            m_runLength = 1;
        }
        m_previous = line;
        return true;
    }

    // Why the filter's pattern is invalid; empty for a valid or empty one,
    // and for the uniq family, which has none.
    QString InvalidReason() const { return isKeyed(m_kind) ? QString() : m_expression.invalidReason(); }

    void Finish()
    {
        if (isKeyed(m_kind))
            endRun();
        m_runLength = 0;
    }

private:
    // The run that ended with the previous line.
    void endRun()
    {
        if (m_runLength == 0)
            return;
        if (m_kind == Kind::Uniq || (m_kind == Kind::Only && m_runLength == 1))
            m_keep(m_previous);
    }

    const Kind m_kind;
    const LineMatch m_match;
    Keep m_keep;
    const bool m_matchesAll;
    const FindPattern m_expression;
    QStringView m_previous;
    int m_runLength = 0;  // lines of the running run so far
};

// A line with its key texts, cut once.
struct Item {
    QStringView line;
    std::array<QStringView, 3> keys;
};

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
QString joinLines(QStringView source, const std::vector<T>& items, Line lineOf, const Progress& progress)
{
    QString out(int(source.size()) + 1, Qt::Uninitialized);
    LineWriter writer(out.data());
    for (size_t i = 0; i < items.size(); ++i) {
        if (progress && i % 10000 == 0)
            progress(int(i), int(items.size()));
        writer.Append(lineOf(items[i]));
    }
    out.resize(int(writer.End() - out.constData()));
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
    // A tab is one column here: a tab width of 1.
    int width = 0;
    int i = 0;
    while (i < line.size() && width < columns) {
        const DisplayColumn::Step step =
            DisplayColumn::Next(line, i, line.size(), width + 1, 1, DisplayColumn::Rule::KeyColumns);
        width = step.column - 1;
        i = step.end;
    }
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

Outcome Sort(const QString& text, const SortOptions& options, const Progress& progress)
{
    Outcome outcome;
    std::array<KeyRange, 3> ranges;
    outcome.failure = keyRanges(text, options.keys, &ranges);
    if (outcome.failure != Failure::None)
        return outcome;
    const Qt::CaseSensitivity cs = options.ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    if (progress)
        progress(10, 100);

    std::vector<QStringView> lines = linesOf(text);
    if (ranges[0].count == 0) {
        // Whole lines; equal lines are alike, so no stable sort is needed.
        parallelSort(lines, [cs](QStringView a, QStringView b) { return a.compare(b, cs) < 0; }, false);
        if (progress)
            progress(20, 100);
        outcome.text = joinLines(text, lines, [](QStringView v) { return v; }, progress);
        return outcome;
    }
    std::vector<Item> items(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        Item& item = items[i];
        item.line = lines[i];
        for (size_t k = 0; k < 3; ++k)
            item.keys[k] = ranges[k].count > 0 ? CutKey(item.line, ranges[k]) : QStringView();
    }
    // The items hold the lines now.
    std::vector<QStringView>().swap(lines);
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
    outcome.text = joinLines(text, items, [](const Item& item) { return item.line; }, progress);
    return outcome;
}

Outcome Uniq(const QString& text, Kind kind, const UniqOptions& options, const QString& pattern,
    const RunWatch& watch)
{
    Outcome outcome;
    LineMatch match;
    match.cs = options.ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    if (isKeyed(kind)) {
        outcome.failure = keyRanges(text, options.keys, &match.ranges);
        if (outcome.failure != Failure::None)
            return outcome;
    }

    QString out(text.size() + 1, Qt::Uninitialized);
    LineWriter writer(out.data());
    LineKeeper keeper(kind, match, pattern, [&writer](QStringView line) { writer.Append(line); });
    outcome.invalidReason = keeper.InvalidReason();
    if (!outcome.invalidReason.isEmpty()) {
        outcome.failure = Failure::InvalidExpression;
        return outcome;
    }
    LineWalk lines(text);
    QStringView line;
    for (int i = 0; lines.Next(&line); ++i) {
        if (watch.stopped && watch.stopped()) {
            outcome.failure = Failure::Stopped;
            return outcome;
        }
        if (!keeper.Add(line)) {
            outcome.failure = Failure::Runaway;
            return outcome;
        }
        // The line count is not known ahead: the share done is in characters.
        if (watch.progress && i % 10000 == 0)
            watch.progress(int(qMin(lines.Position(), qsizetype(text.size()))), text.size());
    }
    keeper.Finish();
    out.resize(int(writer.End() - out.constData()));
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
    QStringList open;
    for (const QString& path : openPaths) {
        if (path.isEmpty())
            continue;
        names.append(QFileInfo(path).completeBaseName());
        open.append(QFileInfo(path).absoluteFilePath());
    }
    const QFileInfo source(sourcePath);
    const QString folder = source.path() + QLatin1Char('/');
    const QString suffix = QLatin1Char('.') + source.suffix();
    const QString name = ResultName(kind, source.completeBaseName(), names);
    // A result that took the path of an open tab or of a file would be
    // saved over it: it goes on to the next free number instead.
    const auto taken = [&](const QString& base) {
        const QString path = folder + base + suffix;
        return open.contains(QFileInfo(path).absoluteFilePath()) || QFileInfo::exists(path);
    };
    if (!taken(name))
        return folder + name + suffix;
    const QString tag = QRegularExpression::escape(ResultTag(kind));
    const QRegularExpressionMatch numbered =
        QRegularExpression(QStringLiteral("^(.*%1)\\.(\\d+)$").arg(tag)).match(name);
    const QString stem = numbered.hasMatch() ? numbered.captured(1) : name;
    int n = numbered.hasMatch() ? numbered.captured(2).toInt() + 1 : 2;
    while (taken(stem + QLatin1Char('.') + QString::number(n)))
        ++n;
    return folder + stem + QLatin1Char('.') + QString::number(n) + suffix;
}

}  // namespace LineTools

#include "compare/engine/diffengine.h"

#include "compare/engine/diffprogress.h"
#include "compare/engine/linefeeds.h"
#include "compare/engine/mergecleanup.h"
#include "compare/engine/sequencesearch.h"

#include <QHash>
#include <QStringView>

#include <algorithm>
#include <memory>
#include <type_traits>
#include <vector>

namespace {

// A comparison result as lengths only: Delete and Equal runs follow each
// other through the left text, Insert and Equal runs through the right text,
// so the positions follow from the order.
struct Run {
    Diff::Operation op;
    int len;
};
using Runs = std::vector<Run>;

QList<Diff> toDiffs(const Runs& runs, const QString& text1, const QString& text2)
{
    QList<Diff> out;
    out.reserve(int(runs.size()));
    int p1 = 0;
    int p2 = 0;
    for (const Run& r : runs) {
        switch (r.op) {
        case Diff::Delete:
            out.append(Diff(Diff::Delete, text1.mid(p1, r.len)));
            p1 += r.len;
            break;
        case Diff::Insert:
            out.append(Diff(Diff::Insert, text2.mid(p2, r.len)));
            p2 += r.len;
            break;
        case Diff::Equal:
            out.append(Diff(Diff::Equal, text1.mid(p1, r.len)));
            p1 += r.len;
            p2 += r.len;
            break;
        }
    }
    return out;
}

// Joins neighbouring runs of one kind and drops empty ones. The merge
// cleanup treats such runs as one anyway; joined first, their texts are
// copied out of the compared texts once instead of being copied and joined.
Runs coalesced(const Runs& runs)
{
    Runs out;
    out.reserve(runs.size());
    for (const Run& r : runs) {
        if (r.len == 0)
            continue;
        if (!out.empty() && out.back().op == r.op)
            out.back().len += r.len;
        else
            out.push_back(r);
    }
    return out;
}

const ushort* units(const QString& s)
{
    return reinterpret_cast<const ushort*>(s.constData());
}

int tokenEnd(const ushort* text, int length, int start, int granularity)
{
    if (granularity == 2) {
        const int lf = LineFeeds::Find(text, start, length);
        return lf < length ? lf + 1 : length;
    }
    int end = start + 1;
    if (granularity == 1 && QChar(text[start]).isLetter()) {
        while (end < length && QChar(text[end]).isLetter())
            ++end;
    }
    return end;
}

// Number of tokens of a text: its line feeds, and one more for a last line
// without one. Only the line pass has a count this cheap; 0 for the others.
int lineTokenCount(const ushort* text, int length, int granularity)
{
    if (granularity != 2 || length == 0)
        return 0;
    const int count = LineFeeds::Count(text, length);
    return text[length - 1] == '\n' ? count : count + 1;
}

// Token texts and their codes for one line pass; both texts share it. The
// entries point into the compared texts, which outlive the table. An open
// addressing table of codes keeps it small for files of many lines.
//
// Memory touched for the first time is what a long comparison spends most
// of its time on, so everything is sized once from the token counts instead
// of growing (and copying itself) step by step.
class TokenTable
{
public:
    // expected: the number of tokens about to be read (0 when unknown).
    explicit TokenTable(int expected = 0)
    {
        size_t slotCount = 1024;
        while (slotCount < size_t(expected) * 2)
            slotCount *= 2;
        m_slots.assign(slotCount, 0);
        m_tokens.reserve(size_t(expected) + 1);
        m_tokens.push_back({nullptr, 0, -1});
    }

    // Appends one code per token of text to codes. With first (the codes of
    // the text read before into this table), each token is first compared
    // with the token that follows, in the first text, the one matched last:
    // texts that are mostly equal then need few lookups. The codes are the
    // same either way, as every token text has one code.
    void tokenize(const ushort* text, int length, int granularity, std::vector<quint32>* codes,
        const std::vector<quint32>* first = nullptr)
    {
        size_t next = 0;  // position in first of the token expected next
        int start = 0;
        while (start < length) {
            const int end = tokenEnd(text, length, start, granularity);
            quint32 code = 0;
            if (first && next < first->size()) {
                const quint32 expected = (*first)[next];
                const Token& t = m_tokens[expected];
                if (t.length == end - start && std::equal(text + start, text + end, t.text))
                    code = expected;
            }
            if (code != 0) {
                ++next;
            } else {
                code = codeOf(text + start, end - start, first ? -1 : int(codes->size()));
                const int position = m_tokens[code].position;
                if (first && position >= 0)
                    next = size_t(position) + 1;
            }
            codes->push_back(code);
            start = end;
        }
    }

    int count() const { return int(m_tokens.size()); }
    int length(quint32 code) const { return m_tokens[code].length; }
    QString text(int code) const
    {
        const Token& t = m_tokens[size_t(code)];
        return QString(reinterpret_cast<const QChar*>(t.text), t.length);
    }

private:
    struct Token {
        const ushort* text;
        int length;
        int position;  // where the token first occurs in the first text, -1 when not there
    };

    static uint hashOf(const ushort* text, int length) { return qHash(QStringView(text, length)); }

    // The code of a token, a new one when the table has no such token yet.
    quint32 codeOf(const ushort* text, int length, int position)
    {
        const size_t mask = m_slots.size() - 1;
        for (size_t slot = hashOf(text, length) & mask;; slot = (slot + 1) & mask) {
            const quint32 code = m_slots[slot];
            if (code == 0) {
                const quint32 added = quint32(m_tokens.size());
                m_tokens.push_back({text, length, position});
                m_slots[slot] = added;
                if (m_tokens.size() * 2 > m_slots.size())
                    grow();
                return added;
            }
            const Token& t = m_tokens[code];
            if (t.length == length && std::equal(text, text + length, t.text))
                return code;
        }
    }

    void grow()
    {
        std::vector<quint32> larger(m_slots.size() * 2, 0);
        const size_t mask = larger.size() - 1;
        for (size_t code = 1; code < m_tokens.size(); ++code) {
            size_t slot = hashOf(m_tokens[code].text, m_tokens[code].length) & mask;
            while (larger[slot] != 0)
                slot = (slot + 1) & mask;
            larger[slot] = quint32(code);
        }
        m_slots.swap(larger);
    }

    std::vector<Token> m_tokens;   // by code; code 0 is the empty text
    std::vector<quint32> m_slots;  // codes by hash, 0 = free
};

}  // namespace

// Runs one operation of a DiffEngine: holds the deadline and writes the
// result as runs. Templated on the unit compared: UTF-16 units for texts,
// 32-bit codes for the token strings of the line pass.
class DiffRunner
{
public:
    DiffRunner(DiffEngine& engine, QDeadlineTimer deadline) : m_engine(engine), m_deadline(deadline)
    {
        m_engine.m_stopped = false;
    }

    template <typename T>
    void diffTexts(const T* a, int n, const T* b, int m, Runs& out)
    {
        const int p = CommonPrefix(a, n, b, m);
        if (p == n && p == m) {
            if (n > 0)
                out.push_back({Diff::Equal, n});
            return;
        }
        a += p;
        b += p;
        n -= p;
        m -= p;
        const int s = CommonSuffix(a, n, b, m);
        n -= s;
        m -= s;
        if (p > 0)
            out.push_back({Diff::Equal, p});
        computeDiff(a, n, b, m, out);
        if (s > 0)
            out.push_back({Diff::Equal, s});
    }

    template <typename T>
    void computeDiff(const T* a, int n, const T* b, int m, Runs& out)
    {
        if (n == 0) {
            out.push_back({Diff::Insert, m});
            return;
        }
        if (m == 0) {
            out.push_back({Diff::Delete, n});
            return;
        }
        if (n != m) {
            const bool leftLonger = n > m;
            const int longLen = leftLonger ? n : m;
            const int shortLen = leftLonger ? m : n;
            const int i = FindSequence(leftLonger ? a : b, longLen, leftLonger ? b : a, shortLen);
            if (i >= 0) {
                const Diff::Operation op = leftLonger ? Diff::Delete : Diff::Insert;
                out.push_back({op, i});
                out.push_back({Diff::Equal, shortLen});
                out.push_back({op, longLen - i - shortLen});
                return;
            }
            if (shortLen == 1) {
                out.push_back({Diff::Delete, n});
                out.push_back({Diff::Insert, m});
                return;
            }
        }
        if constexpr (std::is_same<T, ushort>::value) {
            if (m_engine.currentGranularity != 0 && n > 80 && m > 80) {
                tokenDiff(a, n, b, m, out);
                return;
            }
        }
        bisect(a, n, b, m, out);
    }

    // Myers' middle snake from both ends, with diagonal windows that narrow
    // when a path leaves the edit graph.
    template <typename T>
    void bisect(const T* a, int n, const T* b, int m, Runs& out)
    {
        if (n == 0 || m == 0 || shouldStop()) {
            out.push_back({Diff::Delete, n});
            out.push_back({Diff::Insert, m});
            return;
        }
        const int maxD = (n + m + 1) / 2;
        // Both arrays hold 2 * maxD + 1 diagonals, all -1 at the start. Step
        // d reads only diagonals -d to d, so each entry is set to -1 just
        // before that step: few differences touch little memory, however
        // long the texts.
        std::unique_ptr<int[]> forward(new int[size_t(2 * maxD + 1)]);
        std::unique_ptr<int[]> reverse(new int[size_t(2 * maxD + 1)]);
        int* f = forward.get() + maxD;
        int* r = reverse.get() + maxD;
        f[-1] = f[0] = r[-1] = r[0] = -1;
        f[1] = 0;
        r[1] = 0;
        const int delta = n - m;
        const bool front = (n + m) % 2 != 0;
        int lowF = -maxD, highF = maxD, lowR = -maxD, highR = maxD;
        for (int d = 0; d <= maxD; ++d) {
            if (shouldStop())
                break;
            if (d >= 2)
                f[d] = f[-d] = r[d] = r[-d] = -1;
            const int lastF = std::min(d, highF - std::abs(d + highF) % 2);
            for (int k = std::max(-d, lowF + std::abs(d + lowF) % 2); k <= lastF; k += 2) {
                int x = (k == -d || (k < d && f[k - 1] < f[k + 1])) ? f[k + 1] : f[k - 1] + 1;
                int y = x - k;
                if (x > n) {
                    // The window now ends below k, and so does this step.
                    highF = k - 1;
                    break;
                }
                if (y > m) {
                    lowF = k + 1;
                } else {
                    while (x < n && y < m && a[x] == b[y]) {
                        ++x;
                        ++y;
                    }
                    f[k] = x;
                    if (front && k >= delta - (d - 1) && k <= delta + (d - 1) && x >= n - r[delta - k]) {
                        bisectSplit(a, n, b, m, x, y, out);
                        return;
                    }
                }
            }
            const int lastR = std::min(d, highR - std::abs(d + highR) % 2);
            for (int k = std::max(-d, lowR + std::abs(d + lowR) % 2); k <= lastR; k += 2) {
                int x = (k == -d || (k < d && r[k - 1] < r[k + 1])) ? r[k + 1] : r[k - 1] + 1;
                int y = x - k;
                if (x > n) {
                    // The window now ends below k, and so does this step.
                    highR = k - 1;
                    break;
                }
                if (y > m) {
                    lowR = k + 1;
                } else {
                    while (x < n && y < m && a[n - x - 1] == b[m - y - 1]) {
                        ++x;
                        ++y;
                    }
                    r[k] = x;
                    if (!front && k >= delta - d && k <= delta + d && x >= n - f[delta - k]) {
                        bisectSplit(a, n, b, m, n - x, m - y, out);
                        return;
                    }
                }
            }
        }
        // No overlap, or no time left: the coarse but exact answer.
        out.push_back({Diff::Delete, n});
        out.push_back({Diff::Insert, m});
    }

    template <typename T>
    void bisectSplit(const T* a, int n, const T* b, int m, int x, int y, Runs& out)
    {
        x = qBound(0, x, n);
        y = qBound(0, y, m);
        diffTexts(a, x, b, y, out);
        diffTexts(a + x, n - x, b + y, m - y, out);
    }

    // Line pass: compares the token strings, then every run of changed
    // tokens character by character.
    void tokenDiff(const ushort* a, int n, const ushort* b, int m, Runs& out)
    {
        const int granularity = m_engine.currentGranularity;
        const int count1 = lineTokenCount(a, n, granularity);
        const int count2 = lineTokenCount(b, m, granularity);
        // Most tokens of the second text are tokens of the first one too.
        TokenTable table(count1 + count2 / 8);
        std::vector<quint32> codes1, codes2;
        codes1.reserve(size_t(count1));
        codes2.reserve(size_t(count2));
        table.tokenize(a, n, granularity, &codes1);
        table.tokenize(b, m, granularity, &codes2, &codes1);

        const int saved = m_engine.currentGranularity;
        m_engine.currentGranularity = 0;

        Runs tokenRuns;
        diffTexts(codes1.data(), int(codes1.size()), codes2.data(), int(codes2.size()), tokenRuns);

        // Back from tokens to characters: a run is as long as its tokens.
        Runs runs;
        runs.reserve(tokenRuns.size());
        const quint32* t1 = codes1.data();
        const quint32* t2 = codes2.data();
        for (const Run& run : tokenRuns) {
            const quint32*& tokens = run.op == Diff::Insert ? t2 : t1;
            int len = 0;
            for (const quint32* end = tokens + run.len; tokens < end; ++tokens)
                len += table.length(*tokens);
            if (run.op == Diff::Equal)
                t2 += run.len;
            runs.push_back({run.op, len});
        }

        DiffProgress* progress = m_engine.m_progress;
        const int count = int(runs.size());
        if (progress) {
            progress->setProgressRange(0, count);
            progress->setProgressValue(0);
        }
        int pos1 = 0, pos2 = 0;         // start of the pending runs
        int pending1 = 0, pending2 = 0;  // their lengths
        for (int i = 0; i <= count; ++i) {
            if (progress && progress->isCanceled()) {
                m_engine.m_stopped = true;
                if (n > pos1)
                    out.push_back({Diff::Delete, n - pos1});
                if (m > pos2)
                    out.push_back({Diff::Insert, m - pos2});
                m_engine.currentGranularity = saved;
                return;
            }
            if (progress)
                progress->setProgressValue(i + 1);
            const Run run = i < count ? runs[size_t(i)] : Run{Diff::Equal, 0};
            if (run.op == Diff::Delete) {
                pending1 += run.len;
            } else if (run.op == Diff::Insert) {
                pending2 += run.len;
            } else {
                if (pending1 > 0 || pending2 > 0) {
                    if (m_engine.refineChangedLines) {
                        diffTexts(a + pos1, pending1, b + pos2, pending2, out);
                    } else {
                        if (pending1 > 0)
                            out.push_back({Diff::Delete, pending1});
                        if (pending2 > 0)
                            out.push_back({Diff::Insert, pending2});
                    }
                    pos1 += pending1;
                    pos2 += pending2;
                    pending1 = pending2 = 0;
                }
                out.push_back(run);
                pos1 += run.len;
                pos2 += run.len;
            }
        }
        m_engine.currentGranularity = saved;
    }

private:
    // True once the deadline has passed or the user asked to stop; stays
    // true for the rest of the operation.
    bool shouldStop()
    {
        if (m_engine.m_stopped)
            return true;
        DiffProgress* progress = m_engine.m_progress;
        if ((progress && progress->isCanceled()) || ((m_checks++ & 7) == 0 && m_deadline.hasExpired()))
            m_engine.m_stopped = true;
        return m_engine.m_stopped;
    }

    DiffEngine& m_engine;
    QDeadlineTimer m_deadline;
    unsigned m_checks = 0;
};

DiffEngine::DiffEngine(DiffProgress* progress) : m_progress(progress) {}

QDeadlineTimer DiffEngine::DeadlineAfter(int timeLimitMs)
{
    return timeLimitMs > 0 ? QDeadlineTimer(timeLimitMs) : QDeadlineTimer(QDeadlineTimer::Forever);
}

QList<Diff> DiffEngine::Compare(const QString& text1, const QString& text2)
{
    return Compare(text1, text2, DeadlineAfter(timeLimitMs));
}

QList<Diff> DiffEngine::Compare(const QString& text1, const QString& text2, QDeadlineTimer deadline)
{
    currentGranularity = granularity;
    DiffRunner runner(*this, deadline);
    Runs runs;
    runner.diffTexts(units(text1), text1.size(), units(text2), text2.size(), runs);
    return CleanupMerge(toDiffs(coalesced(runs), text1, text2));
}

namespace {

// Runs one core operation on two whole texts under the engine's time limit.
template <typename Operation>
QList<Diff> runOn(DiffEngine& engine, const QString& text1, const QString& text2, Operation operation)
{
    DiffRunner runner(engine, DiffEngine::DeadlineAfter(engine.timeLimitMs));
    Runs runs;
    operation(runner, units(text1), text1.size(), units(text2), text2.size(), runs);
    return toDiffs(runs, text1, text2);
}

}  // namespace

QList<Diff> DiffEngine::DiffTexts(const QString& text1, const QString& text2)
{
    return runOn(*this, text1, text2, [](DiffRunner& r, const ushort* a, int n, const ushort* b, int m, Runs& out) {
        r.diffTexts(a, n, b, m, out);
    });
}

QList<Diff> DiffEngine::ComputeDiff(const QString& text1, const QString& text2)
{
    return runOn(*this, text1, text2, [](DiffRunner& r, const ushort* a, int n, const ushort* b, int m, Runs& out) {
        r.computeDiff(a, n, b, m, out);
    });
}

QList<Diff> DiffEngine::TokenDiff(const QString& text1, const QString& text2)
{
    return runOn(*this, text1, text2, [](DiffRunner& r, const ushort* a, int n, const ushort* b, int m, Runs& out) {
        r.tokenDiff(a, n, b, m, out);
    });
}

QList<Diff> DiffEngine::Bisect(const QString& text1, const QString& text2)
{
    return runOn(*this, text1, text2, [](DiffRunner& r, const ushort* a, int n, const ushort* b, int m, Runs& out) {
        r.bisect(a, n, b, m, out);
    });
}

QList<Diff> DiffEngine::BisectSplit(const QString& text1, const QString& text2, int x, int y)
{
    return runOn(*this, text1, text2,
        [x, y](DiffRunner& r, const ushort* a, int n, const ushort* b, int m, Runs& out) {
            r.bisectSplit(a, n, b, m, x, y, out);
        });
}

void DiffEngine::TokensToChars(const QString& text1, const QString& text2, QVector<quint32>* tokens1,
    QVector<quint32>* tokens2, QStringList* tokenList) const
{
    TokenTable table;
    std::vector<quint32> codes1, codes2;
    table.tokenize(units(text1), text1.size(), currentGranularity, &codes1);
    table.tokenize(units(text2), text2.size(), currentGranularity, &codes2, &codes1);
    if (tokens1)
        *tokens1 = QVector<quint32>(codes1.begin(), codes1.end());
    if (tokens2)
        *tokens2 = QVector<quint32>(codes2.begin(), codes2.end());
    if (tokenList) {
        tokenList->clear();
        for (int code = 0; code < table.count(); ++code)
            tokenList->append(table.text(code));
    }
}

int DiffEngine::TokenEnd(const QString& text, int start) const
{
    return tokenEnd(units(text), text.size(), start, currentGranularity);
}

#include "core/editor/reshaper.h"

#include "core/text/chartype.h"
#include "core/text/displaycolumn.h"
#include "core/settings/settings.h"

namespace {

// The sentence-end test looks at most this far back from a line's end, so
// that folding one very long line stays linear (a pattern with "^" sees the
// whole line).
const int kLineEndReach = 4096;

const QChar kSpace(' ');
const QChar kTab('\t');
const QChar kIdeographicSpace(0x3000);

bool isAsciiAlnum(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9');
}

QRegExp pattern(const QString& text)
{
    QRegExp expression(text, Qt::CaseSensitive, QRegExp::RegExp);
    // An expression that does not compile matches nothing.
    return expression.isValid() ? expression : QRegExp();
}

}  // namespace

ReshapeOptions ReshapeOptions::FromSettings(const Settings* s, int width, bool rules)
{
    ReshapeOptions o;
    o.width = width;
    o.rules = rules;
    o.tabWidth = s->tabcolm;
    o.fill = s->zenspcwhite ? kSpace : kIdeographicSpace;
    o.blockTop = s->chk_blocktop;
    o.format = s->chk_format;
    o.lineTopChar = s->lineTopChar;
    o.kinsoku = s->grp_kinsoku;
    o.kinsokuChars = s->kinsokuchar;
    o.lineMerge = s->grp_linemerge;
    o.lineEndChar = s->lineEndChar;
    o.kinsokuTop = s->kinsokutop;
    o.alphabet = s->chk_alphabet;
    o.alphaSpace = s->chk_alphaspc;
    return o;
}

Reshaper::Reshaper(const ReshapeOptions& options) : m_options(options)
{
    if (!options.lineTopChar.isEmpty()) {
        QString p = options.lineTopChar;
        if (!p.contains(QStringLiteral("^[\\s　]*(")))
            p = QStringLiteral("^[\\s　]*(") + p + QLatin1Char(')');
        m_lineTop = pattern(p);
    }
    if (!options.lineEndChar.isEmpty()) {
        QString p = options.lineEndChar;
        if (!p.endsWith(QLatin1Char('$')))
            p += QLatin1Char('$');
        m_lineEnd = pattern(p);
        m_lineEndAnchoredAtStart = p.contains(QLatin1Char('^'));
    }
    if (!options.kinsokuTop.isEmpty()) {
        QString p = options.kinsokuTop;
        // Grouped, so that "^" binds every alternative of the expression:
        // only a head at the start of the line keeps the line apart.
        if (!p.contains(QStringLiteral("^[\\s　]*")))
            p = QStringLiteral("^[\\s　]*(?:") + p + QLatin1Char(')');
        m_nextTop = pattern(p);
    }
}

// ---- The rules ----

Reshaper::Head Reshaper::HeadIndent(const QString& line) const
{
    const QChar fill = m_options.fill;
    Head head;
    int column = 1;
    int i = 0;
    for (; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == kSpace)
            column += 1;
        else if (c == kTab)
            column = CharType::NextColumn('\t', column, m_options.tabWidth);
        else if (c == fill)
            column += 2;
        else
            break;
    }
    head.column = column;
    head.blanks = i;
    head.hasText = i < line.size();
    const QString blanks = line.left(i);
    if (!m_options.blockTop) {
        head.continuation = blanks;
        return head;
    }
    if (!head.hasText)
        return head;
    // The paragraph indent takes two columns, so the lines the paragraph
    // continues on stand two columns further left than its first text.
    const int target = column - 2;
    int c = 1;
    for (const QChar b : blanks) {
        if (c >= target)
            break;
        if (b == kTab) {
            const int next = CharType::NextColumn('\t', c, m_options.tabWidth);
            if (next <= target) {
                head.continuation += kTab;
                c = next;
            } else {
                head.continuation += QString(target - c, kSpace);
                c = target;
            }
        } else if (b == fill && fill != kSpace && c + 2 <= target) {
            head.continuation += fill;
            c += 2;
        } else {
            head.continuation += kSpace;
            c += 1;
        }
    }
    return head;
}

int Reshaper::FirstNonBlankIndex(const QString& text, QChar fill)
{
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != kSpace && c != kTab && c != fill)
            return i;
    }
    return -1;
}

bool Reshaper::LineEndCharCheck(const QString& text, int from, bool merge) const
{
    if (m_options.lineEndChar.isEmpty() || m_lineEnd.isEmpty())
        return merge;
    int start = from;
    if (!m_lineEndAnchoredAtStart && text.size() - from > kLineEndReach)
        start = text.size() - kLineEndReach;
    return m_lineEnd.indexIn(text, start, QRegExp::CaretAtOffset) >= 0 ? false : merge;
}

bool Reshaper::NextLineTopCheck(const QString& line, bool merge) const
{
    if (m_options.kinsokuTop.isEmpty() || m_nextTop.isEmpty())
        return merge;
    return m_nextTop.indexIn(line) >= 0 ? false : merge;
}

QString Reshaper::LineHead(const QString& text, int from) const
{
    if (m_options.lineTopChar.isEmpty() || m_lineTop.isEmpty() || from >= text.size())
        return QString();
    if (m_lineTop.indexIn(text, from, QRegExp::CaretAtOffset) != from)
        return QString();
    return m_lineTop.cap(1);
}

int Reshaper::HeadWidth(const QString& head, int tabWidth)
{
    return DisplayColumn::At(head, 0, head.size(), qMax(1, tabWidth), DisplayColumn::Rule::HalfKana) - 1;
}

bool Reshaper::IsWide(QChar c)
{
    const ushort u = c.unicode();
    if (CharType::CellWidth(u, CharType::WidthRule::HalfKana) < 2)
        return false;
    return u != 0x3001 && u != 0xFF0C && u != 0x3002 && u != 0x3000;
}

bool Reshaper::IsKinsoku(QChar c) const
{
    if (!m_options.kinsoku || c.isNull())
        return false;
    return m_options.kinsokuChars.contains(c) || m_options.lineEndChar.contains(c);
}

// ---- One run ----
//
// The line being folded is held in `buf` from `off` on: a break emits the
// part before it and moves `off`, so a long line is never copied per break.
// Lines that follow are taken up one at a time, or joined to the line being
// folded. Markers follow the text they stand in.

class Reshaper::Job
{
public:
    Job(const Reshaper& reshaper, const QStringList& lines, bool autoFirst, const KeepGoing& keepGoing,
        const Progress& progress)
        : r(reshaper), o(reshaper.m_options), in(lines), autoFirst(autoFirst), keepGoing(keepGoing),
          progress(progress)
    {
    }

    ReshapeResult Run(const QVector<int>& positions);

private:
    struct Marker {
        enum Where { Pending, Buffer, Output } where = Pending;
        int line = 0;   // input line (Pending) or output line (Output)
        int index = 0;  // column in that line, or index in buf (Buffer)
    };

    QChar at(int i) const { return i >= 0 && i < buf.size() ? buf.at(i) : QChar(); }
    void Take(int line);
    void EmitRest();
    void ParagraphIndent();
    bool Pass();
    void Space();
    void Break(int pos, int restStart);
    void DropFirst();
    void InsertPrefix(const QString& prefix);
    void Join();
    bool SentenceEnds();

    const Reshaper& r;
    const ReshapeOptions& o;
    const QStringList& in;
    bool autoFirst;
    const KeepGoing& keepGoing;
    const Progress& progress;

    int next = 0;          // next input line to take up
    QString buf;
    int off = 0;           // start of the line being folded in buf
    int prefixLength = 0;  // indent the engine put at the start of that line
    int spaced = 0;        // buf is spaced up to here
    bool firstLine = true; // that line is still the first line of the run
    QString continuation;  // indent of continued lines, from the first line
    QStringList out;
    QVector<Marker> markers;
    int passes = 0;
    // The sentence-end test of a long line sees only its end, which stays
    // the same from break to break until the buffer changes.
    int bufVersion = 0;
    int sentenceEndVersion = -1;
    bool sentenceEnd = false;
};

void Reshaper::Job::Take(int line)
{
    buf = in.at(line);
    ++bufVersion;
    off = 0;
    prefixLength = 0;
    spaced = 0;
    next = line + 1;
    for (Marker& m : markers) {
        if (m.where == Marker::Pending && m.line == line)
            m = {Marker::Buffer, 0, m.index};
    }
}

void Reshaper::Job::EmitRest()
{
    out << buf.mid(off);
    for (Marker& m : markers) {
        if (m.where == Marker::Buffer)
            m = {Marker::Output, out.size() - 1, m.index - off};
    }
}

void Reshaper::Job::ParagraphIndent()
{
    const Head head = r.HeadIndent(buf);
    continuation = head.continuation;
    if (!o.blockTop || !head.hasText || head.column > 2)
        return;
    const QString indent = o.fill == kSpace ? QString(2, kSpace) : QString(kIdeographicSpace);
    buf.replace(0, head.blanks, indent);
    ++bufVersion;
    // Replacing a selection: what stood in it ends up behind the new text.
    for (Marker& m : markers) {
        if (m.where == Marker::Buffer)
            m.index = m.index <= head.blanks ? indent.size() : m.index + indent.size() - head.blanks;
    }
}

void Reshaper::Job::Space()
{
    const int start = qMax(spaced, off);
    QString spacedText;
    QVector<int> insertedAt;  // positions in buf before the insertions
    int i = start;
    const int end = buf.size();
    while (i < end) {
        if (!isAsciiAlnum(buf.at(i))) {
            spacedText += buf.at(i++);
            continue;
        }
        int b = i;
        while (b < end && isAsciiAlnum(buf.at(b)))
            ++b;
        if (i > off && IsWide(buf.at(i - 1))) {
            spacedText += kSpace;
            insertedAt << i;
        }
        spacedText += buf.midRef(i, b - i);
        if (b < end && IsWide(buf.at(b))) {
            spacedText += kSpace;
            insertedAt << b;
        }
        i = b;
    }
    if (!insertedAt.isEmpty()) {
        buf.truncate(start);
        buf += spacedText;
        ++bufVersion;
        for (Marker& m : markers) {
            if (m.where != Marker::Buffer)
                continue;
            int shift = 0;
            for (const int p : insertedAt)
                shift += p <= m.index ? 1 : 0;
            m.index += shift;
        }
    }
    spaced = buf.size();
}

void Reshaper::Job::Break(int pos, int restStart)
{
    out << buf.mid(off, pos - off);
    for (Marker& m : markers) {
        if (m.where != Marker::Buffer)
            continue;
        if (m.index < pos)
            m = {Marker::Output, out.size() - 1, m.index - off};
        else if (m.index <= restStart)
            m.index = restStart;
    }
    off = restStart;
    prefixLength = 0;
    firstLine = false;
}

void Reshaper::Job::DropFirst()
{
    ++off;
    for (Marker& m : markers) {
        if (m.where == Marker::Buffer && m.index < off)
            m.index = off;
    }
}

void Reshaper::Job::InsertPrefix(const QString& prefix)
{
    const int length = prefix.size();
    if (length == 0)
        return;
    if (off >= length) {
        // Written over text already emitted; markers at the line start
        // stay behind the prefix.
        off -= length;
        buf.replace(off, length, prefix);
    } else {
        const int shift = length - off;
        buf.replace(0, off, prefix);
        for (Marker& m : markers) {
            if (m.where == Marker::Buffer)
                m.index += shift;
        }
        spaced += shift;
        off = 0;
    }
    ++bufVersion;
    prefixLength = length;
}

void Reshaper::Job::Join()
{
    const QString& line = in.at(next);
    int trim = 0;
    while (trim < line.size() && trim < o.width) {
        const QChar c = line.at(trim);
        if (c != kSpace && c != kTab && c != o.fill)
            break;
        ++trim;
    }
    const int junction = buf.size();
    for (Marker& m : markers) {
        if (m.where == Marker::Pending && m.line == next)
            m = {Marker::Buffer, 0, junction + qMax(0, m.index - trim)};
    }
    buf += line.midRef(trim);
    ++bufVersion;
    // The spacing looks at the joined text, and again at the run of letters
    // that the junction may have extended.
    int recheck = junction;
    while (recheck > off && isAsciiAlnum(buf.at(recheck - 1)))
        --recheck;
    spaced = qMin(spaced, recheck);
    ++next;
}

bool Reshaper::Job::SentenceEnds()
{
    const bool cached = !r.m_lineEndAnchoredAtStart && buf.size() - off > kLineEndReach;
    if (cached && sentenceEndVersion == bufVersion)
        return sentenceEnd;
    const bool ends = !r.LineEndCharCheck(buf, off, true);
    if (cached) {
        sentenceEndVersion = bufVersion;
        sentenceEnd = ends;
    }
    return ends;
}

bool Reshaper::Job::Pass()
{
    if (progress && passes % 100 == 0)
        progress(next, in.size());
    ++passes;

    if (o.rules && o.alphaSpace)
        Space();
    const int end = buf.size();
    const QString head = o.rules && o.format ? r.LineHead(buf, off) : QString();

    // The scan: the break goes before the first character that starts at
    // the width or beyond. Only columns count: a surrogate pair is one wide
    // character, and the break never falls inside it.
    bool atEnd = false;
    bool reached = false;
    int scanJ = 0;
    if (o.width > 0) {
        int i = off;
        int column = 1;
        for (;;) {
            if (i >= end) {
                if (!autoFirst || !firstLine)
                    break;
                atEnd = true;
            }
            if (column >= o.width) {
                autoFirst = false;
                reached = true;
                scanJ = i - off;
                break;
            }
            if (atEnd) {
                reached = true;
                scanJ = i - off;
                break;
            }
            const DisplayColumn::Step step = DisplayColumn::Next(buf, i, end, column, o.tabWidth);
            i = step.end;
            column = step.column;
        }
    }

    bool inserted = false;
    if (reached && !autoFirst) {
        int j = scanJ;
        if (o.rules) {
            if (j > 0 && r.IsKinsoku(at(off + j)))
                --j;
            if (o.alphabet && IsAlphabet(at(off + j))) {
                while (j > 0 && IsAlphabet(at(off + j)))
                    --j;
                if (!IsAlphabet(at(off + j)))
                    ++j;
            }
        }
        // A break never goes to the start of the line nor into the indent
        // put there: every line keeps at least one character of the text,
        // so the run always ends.
        const int least = prefixLength + 1;
        if (j < least)
            j = qMax(scanJ, least);
        int pos = off + j;
        // The steps back for kinsoku and Latin runs, or the least length,
        // may land between the halves of a surrogate pair: keep it whole.
        if (at(pos).isLowSurrogate() && at(pos - 1).isHighSurrogate())
            pos += pos - 1 > off + prefixLength ? -1 : 1;
        int restStart = pos;
        if (o.rules && at(pos) == kSpace && at(pos + 1) != kSpace)
            restStart = pos + 1;
        // Nothing would follow the break: the line stays as it is.
        if (restStart < end) {
            Break(pos, restStart);
            inserted = true;
        }
    }

    if (o.rules && (inserted || (reached && autoFirst))) {
        if (inserted && at(off) == kSpace && IsAlphabet(at(off + 1)))
            DropFirst();
        const bool merge = !o.lineMerge || !SentenceEnds();
        if (inserted && o.format) {
            QString prefix = continuation;
            if (!head.isEmpty())
                prefix += QString(HeadWidth(head, o.tabWidth), kSpace);
            // An indent that leaves no column for the text would take a
            // line for every character of it: the line starts bare instead.
            if (DisplayColumn::At(prefix, 0, prefix.size(), o.tabWidth) < o.width)
                InsertPrefix(prefix);
        }
        if (o.lineMerge && merge && next < in.size() && r.NextLineTopCheck(in.at(next), true))
            Join();
    }

    if (!inserted && !atEnd) {
        EmitRest();
        if (next >= in.size())
            return false;
        Take(next);
        firstLine = false;
    }
    autoFirst = false;
    return true;
}

ReshapeResult Reshaper::Job::Run(const QVector<int>& positions)
{
    ReshapeResult result;
    if (in.isEmpty())
        return result;

    // Markers as line and column of the input.
    for (const int position : positions) {
        Marker m;
        int rest = qMax(position, 0);
        int line = 0;
        while (line < in.size() - 1 && rest > in.at(line).size()) {
            rest -= in.at(line).size() + 1;
            ++line;
        }
        m.line = line;
        m.index = qMin(rest, in.at(line).size());
        markers << m;
    }

    Take(0);
    ParagraphIndent();
    for (;;) {
        if (keepGoing && !keepGoing()) {
            result.cancelled = true;
            EmitRest();
            for (; next < in.size(); ++next) {
                out << in.at(next);
                for (Marker& m : markers) {
                    if (m.where == Marker::Pending && m.line == next)
                        m = {Marker::Output, out.size() - 1, m.index};
                }
            }
            break;
        }
        if (!Pass())
            break;
    }

    QVector<int> starts;
    int start = 0;
    for (const QString& line : out) {
        starts << start;
        start += line.size() + 1;
    }
    for (const Marker& m : markers)
        result.markers << starts.at(m.line) + qBound(0, m.index, out.at(m.line).size());
    result.lines = out;
    return result;
}

ReshapeResult Reshaper::Run(const QStringList& lines, bool autoFirst, const QVector<int>& markers,
    const KeepGoing& keepGoing, const Progress& progress) const
{
    Job job(*this, lines, autoFirst, keepGoing, progress);
    return job.Run(markers);
}

#include "tools/linefile.h"

#include "tools/linekeeper.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>
#include <vector>

namespace LineTools {

namespace {

// The bytes of one line, without its "\n".
struct ByteLine {
    const char* data;
    int size;
};

// Hands out the lines of a device in turn; one empty piece after a final
// line break is no line, as in the text tools. A line stays valid until the
// next call of Next().
class LineReader
{
public:
    explicit LineReader(QIODevice* in) : m_in(in), m_buffer(ChunkSize, Qt::Uninitialized) {}

    // The next line; false at the end or when reading failed (failed() then).
    bool Next(ByteLine* line)
    {
        for (;;) {
            const char* start = m_buffer.constData() + m_begin;
            const char* lf = static_cast<const char*>(std::memchr(start, '\n', size_t(m_end - m_begin)));
            if (lf) {
                *line = {start, int(lf - start)};
                m_begin = int(lf - m_buffer.constData()) + 1;
                return true;
            }
            if (m_atEnd) {
                if (m_begin == m_end)
                    return false;
                *line = {start, m_end - m_begin};
                m_begin = m_end;
                return true;
            }
            fill();
        }
    }

    bool failed() const { return m_failed; }

private:
    static constexpr int ChunkSize = 1 << 16;

    // Keeps the unread part, makes room for a chunk and reads it.
    void fill()
    {
        const int rest = m_end - m_begin;
        if (m_begin > 0) {
            std::memmove(m_buffer.data(), m_buffer.constData() + m_begin, size_t(rest));
            m_begin = 0;
            m_end = rest;
        }
        if (m_buffer.size() - m_end < ChunkSize)
            m_buffer.resize(m_buffer.size() * 2);  // a line longer than the buffer
        const qint64 got = m_in->read(m_buffer.data() + m_end, m_buffer.size() - m_end);
        if (got < 0)
            m_failed = true;
        if (got <= 0)
            m_atEnd = true;
        else
            m_end += int(got);
    }

    QIODevice* m_in;
    QByteArray m_buffer;
    int m_begin = 0;  // unread bytes: [m_begin, m_end)
    int m_end = 0;
    bool m_atEnd = false;
    bool m_failed = false;
};

const char Bom[] = "\xEF\xBB\xBF";

// A line decoded as the whole text's decoding gives it: the decoder drops a
// byte order mark only at the start of the text, so one that starts a later
// line stays.
QString decodeLine(const ByteLine& line, bool firstLine)
{
    QString text = QString::fromUtf8(line.data, line.size);
    if (!firstLine && line.size >= 3 && std::memcmp(line.data, Bom, 3) == 0)
        text.prepend(QChar(0xFEFF));
    return text;
}

// Decodes well-formed UTF-8 into out, which has room for one unit per
// byte; returns the number of units, or -1 for anything else (a malformed
// or overlong sequence, an encoded surrogate), which the caller leaves to
// Qt's codec and its replacement characters.
int decodeWellFormed(const uchar* in, int size, ushort* out)
{
    ushort* const start = out;
    const uchar* const end = in + size;
    while (in < end) {
        const uint b = *in;
        if (b < 0x80) {
            *out++ = ushort(b);
            ++in;
            continue;
        }
        uint c;
        int more;
        if (b >= 0xC2 && b <= 0xDF) {
            c = b & 0x1F;
            more = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            c = b & 0x0F;
            more = 2;
        } else if (b >= 0xF0 && b <= 0xF4) {
            c = b & 0x07;
            more = 3;
        } else {
            return -1;
        }
        if (end - in <= more)
            return -1;
        for (int i = 1; i <= more; ++i) {
            if ((in[i] & 0xC0) != 0x80)
                return -1;
            c = (c << 6) | (in[i] & 0x3F);
        }
        if ((more == 2 && (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))) || (more == 3 && (c < 0x10000 || c > 0x10FFFF)))
            return -1;
        if (c >= 0x10000) {
            *out++ = ushort(0xD800 + ((c - 0x10000) >> 10));
            *out++ = ushort(0xDC00 + (c & 0x3FF));
        } else {
            *out++ = ushort(c);
        }
        in += more + 1;
    }
    return int(out - start);
}

// One decoded line; its memory is kept from line to line.
class DecodedLine
{
public:
    QStringView view() const { return QStringView(m_units.data(), m_size); }

    // The line as the whole text's decoding gives it.
    void decode(const ByteLine& line, bool firstLine)
    {
        if (m_units.size() < size_t(line.size))
            m_units.resize(size_t(line.size));
        const uchar* bytes = reinterpret_cast<const uchar*>(line.data);
        const bool bom = line.size >= 3 && std::memcmp(line.data, Bom, 3) == 0;
        m_size = bom ? -1 : decodeWellFormed(bytes, line.size, m_units.data());
        if (m_size >= 0)
            return;
        const QString text = decodeLine(line, firstLine);
        if (m_units.size() < size_t(text.size()))
            m_units.resize(size_t(text.size()));
        std::copy(text.utf16(), text.utf16() + text.size(), m_units.data());
        m_size = text.size();
    }

private:
    std::vector<ushort> m_units;
    int m_size = 0;
};

// Encodes UTF-16 into out, which has room for three bytes per unit; returns
// the number of bytes, or -1 for a lone surrogate, left to Qt's codec.
int encode(QStringView line, char* out)
{
    char* const start = out;
    const ushort* in = reinterpret_cast<const ushort*>(line.data());
    const ushort* const end = in + line.size();
    while (in < end) {
        uint c = *in++;
        if (c < 0x80) {
            *out++ = char(c);
        } else if (c < 0x800) {
            *out++ = char(0xC0 | (c >> 6));
            *out++ = char(0x80 | (c & 0x3F));
        } else if (c < 0xD800 || c > 0xDFFF) {
            *out++ = char(0xE0 | (c >> 12));
            *out++ = char(0x80 | ((c >> 6) & 0x3F));
            *out++ = char(0x80 | (c & 0x3F));
        } else if (c <= 0xDBFF && in < end && *in >= 0xDC00 && *in <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (*in++ - 0xDC00);
            *out++ = char(0xF0 | (c >> 18));
            *out++ = char(0x80 | ((c >> 12) & 0x3F));
            *out++ = char(0x80 | ((c >> 6) & 0x3F));
            *out++ = char(0x80 | (c & 0x3F));
        } else {
            return -1;
        }
    }
    return int(out - start);
}

// The result lines in UTF-8, written to the device in large pieces.
class LineWriter
{
public:
    explicit LineWriter(QIODevice* out) : m_out(out), m_buffer(1 << 17) {}

    void Write(QStringView line)
    {
        const size_t room = size_t(line.size()) * 3 + 1;
        if (m_used + room > m_buffer.size()) {
            Flush();
            if (room > m_buffer.size())
                m_buffer.resize(room);
        }
        int length = encode(line, m_buffer.data() + m_used);
        if (length < 0) {
            const QByteArray bytes = line.toUtf8();
            std::copy(bytes.cbegin(), bytes.cend(), m_buffer.data() + m_used);
            length = bytes.size();
        }
        m_used += size_t(length);
        m_buffer[m_used++] = '\n';
    }

    void Flush()
    {
        if (m_used > 0 && m_out->write(m_buffer.data(), qint64(m_used)) != qint64(m_used))
            m_failed = true;
        m_used = 0;
    }

    bool failed() const { return m_failed; }

private:
    QIODevice* m_out;
    std::vector<char> m_buffer;
    size_t m_used = 0;
    bool m_failed = false;
};

// Reads the whole input once for what a keyed run needs first: whether it
// holds a tab, and the sample line the key ranges come from.
FileOutcome scanKeys(QIODevice* in, const std::array<Key, 3>& keys, std::array<KeyRange, 3>* ranges)
{
    FileOutcome outcome;
    const bool tabFails = keys[0].length > 0;
    const int needed = keys[0].length + keys[1].length + keys[2].length;
    LineReader reader(in);
    ByteLine line{};
    QString sample;
    bool found = false;
    bool any = false;
    bool tab = false;
    for (bool first = true; reader.Next(&line); first = false) {
        any = true;
        if (tabFails && !tab && std::memchr(line.data, '\t', size_t(line.size)))
            tab = true;
        // A line has no more characters than bytes.
        if (!found && line.size >= needed) {
            sample = decodeLine(line, first);
            found = sample.size() >= needed;
        }
        if (found && (tab || !tabFails))
            break;
    }
    if (reader.failed())
        outcome.error = StreamError::Read;
    else if (tab)
        outcome.failure = Failure::Tab;
    else if (!found && (any || needed > 0))
        outcome.failure = Failure::LineLength;
    else if (found)
        for (size_t k = 0; k < 3; ++k)
            (*ranges)[k] = KeyRangeOf(sample, keys[k]);
    return outcome;
}

}  // namespace

FileOutcome UniqFile(QIODevice* in, QIODevice* out, Kind kind, const UniqOptions& options, const QString& pattern)
{
    FileOutcome outcome;
    const bool keyed = kind == Kind::Uniq || kind == Kind::UnUniq || kind == Kind::Only;
    const int needed = options.keys[0].length + options.keys[1].length + options.keys[2].length;
    std::array<KeyRange, 3> ranges;
    if (keyed && (needed > 0 || options.keys[0].length > 0)) {
        outcome = scanKeys(in, options.keys, &ranges);
        if (outcome.failure != Failure::None || outcome.error != StreamError::None)
            return outcome;
        if (!in->seek(0)) {
            outcome.error = StreamError::Read;
            return outcome;
        }
    }

    LineWriter writer(out);
    const Qt::CaseSensitivity cs = options.ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    LineKeeper keeper(kind, ranges, cs, pattern, [&writer](QStringView line) { writer.Write(line); });
    // The keeper may still need the line before the current one.
    DecodedLine decoded[2];
    LineReader reader(in);
    ByteLine line{};
    for (int i = 0; !writer.failed() && reader.Next(&line); ++i) {
        DecodedLine& current = decoded[i & 1];
        current.decode(line, i == 0);
        keeper.Add(current.view());
    }
    keeper.Finish();
    writer.Flush();
    if (writer.failed())
        outcome.error = StreamError::Write;
    if (reader.failed())
        outcome.error = StreamError::Read;
    return outcome;
}

}  // namespace LineTools

#include "core/text/sjisdecoder.h"

#include <QTextCodec>

#include <algorithm>
#include <vector>

namespace {

struct Tables {
    bool valid = false;
    // The character of a byte that stands alone (U+FFFD when invalid).
    ushort single[256] = {};
    // Position of a lead byte's row in pairs, -1 for other bytes.
    short leadRow[256] = {};
    // Character of lead and trail byte; 0 when the trail byte does not
    // belong to the lead byte, which then stands alone as U+FFFD.
    std::vector<ushort> pairs;
};

// Asks the codec about every byte and every byte pair. A newline after the
// probe makes the codec finish what it has buffered; it is never a trail byte.
Tables buildTables()
{
    Tables t;
    QTextCodec* codec = QTextCodec::codecForName("Shift_JIS");
    if (!codec)
        return t;
    QTextCodec::ConverterState state;
    auto probe = [&](const QByteArray& bytes) { return codec->toUnicode(bytes.constData(), bytes.size(), &state); };

    for (int b = 0; b < 256; ++b) {
        const QString s = probe(QByteArray(1, char(b)) + '\n');
        if (s.size() != 2 || s[1] != QLatin1Char('\n'))
            return t;
        t.single[b] = s[0].unicode();
        t.leadRow[b] = -1;
    }
    int rows = 0;
    for (int b = 0x80; b < 256; ++b) {
        std::vector<ushort> row(256, 0);
        bool lead = false;
        for (int trail = 0; trail < 256; ++trail) {
            QByteArray bytes(3, '\n');
            bytes[0] = char(b);
            bytes[1] = char(trail);
            const QString s = probe(bytes);
            if (s.size() == 2 && s[1] == QLatin1Char('\n') && s[0].unicode() != 0) {
                row[trail] = s[0].unicode();
                lead = true;
            }
        }
        if (lead) {
            t.leadRow[b] = short(rows++);
            t.pairs.insert(t.pairs.end(), row.begin(), row.end());
        }
    }
    t.valid = rows > 0;
    return t;
}

const Tables& tables()
{
    static const Tables t = buildTables();
    return t;
}

}  // namespace

bool SjisDecoder::available()
{
    return tables().valid;
}

QString SjisDecoder::decode(const char* data, int length)
{
    QString text(length + 1, Qt::Uninitialized);
    ushort* const begin = reinterpret_cast<ushort*>(text.data());
    SjisDecoder decoder;
    ushort* end = decoder.decode(data, length, begin);
    end = decoder.finish(end);
    text.truncate(int(end - begin));
    return text;
}

ushort* SjisDecoder::decode(const char* data, int length, ushort* out)
{
    const Tables& t = tables();
    if (!t.valid) {
        // Without tables, at least decode: Qt's codec or Latin-1.
        QTextCodec* codec = QTextCodec::codecForName("Shift_JIS");
        const QString s = codec ? codec->toUnicode(data, length) : QString::fromLatin1(data, length);
        std::copy(s.utf16(), s.utf16() + s.size(), out);
        return out + s.size();
    }
    const uchar* p = reinterpret_cast<const uchar*>(data);
    const uchar* const end = p + length;
    const ushort* const pairs = t.pairs.data();
    if (pendingLead >= 0 && p < end) {
        const ushort u = pairs[t.leadRow[pendingLead] * 256 + *p];
        *out++ = u ? u : 0xFFFD;
        if (u)
            ++p;
        pendingLead = -1;
    }
    while (p < end) {
        const uint b = *p;
        const int row = t.leadRow[b];
        if (row < 0) {
            *out++ = t.single[b];
            ++p;
            continue;
        }
        if (p + 1 == end) {
            pendingLead = int(b);
            break;
        }
        const ushort u = pairs[row * 256 + p[1]];
        if (u) {
            *out++ = u;
            p += 2;
        } else {
            // Not a trail byte of this lead: the lead byte alone is invalid
            // and the next byte is read anew.
            *out++ = 0xFFFD;
            ++p;
        }
    }
    return out;
}

ushort* SjisDecoder::finish(ushort* out)
{
    if (pendingLead >= 0)
        *out++ = 0xFFFD;
    pendingLead = -1;
    return out;
}

#include "core/settings/inikeys.h"

#include "core/text/wellformedutf8.h"

#include <QList>
#include <QTextCodec>

namespace IniKeys {
namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The byte of a "%XX" escape at i, or -1.
int escapedByte(const QByteArray& text, int i, int end)
{
    if (i + 2 >= end || text.at(i) != '%')
        return -1;
    const int high = hexValue(text.at(i + 1));
    const int low = hexValue(text.at(i + 2));
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

// The length of the well-formed UTF-8 character that bytes start with
// (no overlong form, no surrogate, nothing past U+10FFFF); 0 when none.
int utf8Length(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return 0;
    const WellFormedUtf8::Lead lead = WellFormedUtf8::leadOf(uchar(bytes.at(0)));
    const int length = lead.trail + 1;
    if (lead.trail == 0 || bytes.size() < length)
        return 0;
    for (int n = 1; n < length; ++n) {
        const uint byte = uchar(bytes.at(n));
        if (byte < (n == 1 ? lead.lowest : 0x80) || byte > (n == 1 ? lead.highest : 0xBF))
            return 0;
    }
    return length;
}

// The name text[begin, end) with its escaped UTF-8 characters as bytes.
QByteArray rawName(const QByteArray& text, int begin, int end)
{
    QByteArray out;
    int i = begin;
    while (i < end) {
        // The bytes of the run of escapes that starts here.
        QByteArray bytes;
        QList<int> starts;
        for (int at = i; escapedByte(text, at, end) >= 0x80; at += 3) {
            starts << at;
            bytes += char(escapedByte(text, at, end));
        }
        if (bytes.isEmpty()) {
            out += text.at(i++);
            continue;
        }
        int taken = 0;
        while (taken < bytes.size()) {
            const int length = utf8Length(bytes.mid(taken));
            if (length > 0) {
                out += bytes.mid(taken, length);
                taken += length;
            } else {
                out += text.mid(starts.at(taken), 3);
                ++taken;
            }
        }
        i += 3 * bytes.size();
    }
    return out;
}

}  // namespace

QString asWritten(const QString& read)
{
    bool wide = false;
    for (const QChar c : read) {
        if (c.unicode() > 0xFF)
            return read;
        wide = wide || c.unicode() > 0x7F;
    }
    if (!wide)
        return read;
    const QByteArray bytes = read.toLatin1();
    // A byte-order mark is a character of the name like any other.
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    const QString decoded = QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    return state.invalidChars == 0 && state.remainingChars == 0 ? decoded : read;
}

QByteArray withRawNames(const QByteArray& written)
{
    if (!written.contains('%'))
        return written;
    QByteArray out;
    out.reserve(written.size());
    int start = 0;
    while (start < written.size()) {
        int end = written.indexOf('\n', start);
        if (end < 0)
            end = written.size();
        // A section's name stands between brackets; a key's before the
        // first "=" (QSettings escapes one in a name). Values stay.
        int nameBegin = start;
        int nameEnd = -1;
        if (end > start && written.at(start) == '[') {
            nameBegin = start + 1;
            nameEnd = written.indexOf(']', nameBegin);
        } else {
            nameEnd = written.indexOf('=', start);
        }
        if (nameEnd < 0 || nameEnd > end) {
            out += written.mid(start, end - start);
        } else {
            out += written.mid(start, nameBegin - start);
            out += rawName(written, nameBegin, nameEnd);
            out += written.mid(nameEnd, end - nameEnd);
        }
        if (end < written.size())
            out += '\n';
        start = end + 1;
    }
    return out;
}

}  // namespace IniKeys

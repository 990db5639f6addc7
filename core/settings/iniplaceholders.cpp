#include "core/settings/iniplaceholders.h"

#include <QHash>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

namespace {

// A placeholder is the marker and one character of this range, which
// stands for the unit: a surrogate by its offset from U+D800, U+FEFF by the
// last one.
const ushort PayloadFirst = 0xE000;
const ushort SurrogateFirst = 0xD800;
const ushort SurrogateCount = 0x800;
const ushort ByteOrderMark = 0xFEFF;
const ushort PayloadOfByteOrderMark = PayloadFirst + SurrogateCount;

bool needsPlaceholder(QChar c)
{
    return c.isSurrogate() || c.unicode() == ByteOrderMark;
}

QChar payloadOf(QChar unit)
{
    if (unit.unicode() == ByteOrderMark)
        return QChar(PayloadOfByteOrderMark);
    return QChar(ushort(PayloadFirst + unit.unicode() - SurrogateFirst));
}

// The unit a payload character stands for; a null character for any other.
QChar unitOf(QChar payload)
{
    const ushort p = payload.unicode();
    if (p == PayloadOfByteOrderMark)
        return QChar(ByteOrderMark);
    if (p >= PayloadFirst && p < PayloadOfByteOrderMark)
        return QChar(ushort(SurrogateFirst + p - PayloadFirst));
    return QChar();
}

// Applies edit to every text that QSettings writes of value with the codec:
// a text, the items of a list of texts, the text items of a list.
QVariant mapTexts(const QVariant& value, const std::function<QString(const QString&)>& edit)
{
    switch (value.userType()) {
    case QMetaType::QString:
        return edit(value.toString());
    case QMetaType::QStringList: {
        QStringList list = value.toStringList();
        for (QString& text : list)
            text = edit(text);
        return list;
    }
    case QMetaType::QVariantList: {
        QVariantList list = value.toList();
        for (QVariant& item : list) {
            if (item.userType() == QMetaType::QString)
                item = edit(item.toString());
        }
        return list;
    }
    default:
        return value;
    }
}

// A character that no value holds, outside the payloads, which the codec
// writes as its own UTF-8 bytes: a private-use one first, then any other.
QChar freeMarker(const std::vector<bool>& used)
{
    const auto usable = [&used](ushort c) {
        const bool reserved = (c >= SurrogateFirst && c <= PayloadOfByteOrderMark) || c == ByteOrderMark;
        return !reserved && !used[c];
    };
    for (ushort c = 0xF8FF; c > PayloadOfByteOrderMark; --c) {
        if (usable(c))
            return QChar(c);
    }
    for (ushort c = 0xFFFD; c >= 0x100; --c) {
        if (usable(c))
            return QChar(c);
    }
    return QChar();
}

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

QByteArray escaped(ushort unit)
{
    return QByteArrayLiteral("\\x") + QByteArray::number(unit, 16);
}

}  // namespace

void IniPlaceholders::hide(QSettings& ini)
{
    m_marker = QChar();
    std::vector<bool> used(0x10000, false);
    bool needed = false;
    QHash<QString, QVariant> values;
    for (const QString& key : ini.allKeys()) {
        const QVariant value = ini.value(key);
        mapTexts(value, [&](const QString& text) {
            for (const QChar c : text) {
                used[c.unicode()] = true;
                needed = needed || needsPlaceholder(c);
            }
            return text;
        });
        values.insert(key, value);
    }
    if (!needed)
        return;
    m_marker = freeMarker(used);
    if (m_marker.isNull())
        return;

    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        bool changed = false;
        const QVariant hidden = mapTexts(it.value(), [&](const QString& text) {
            QString out;
            out.reserve(text.size());
            for (const QChar c : text) {
                if (needsPlaceholder(c)) {
                    out += m_marker;
                    out += payloadOf(c);
                    changed = true;
                } else {
                    out += c;
                }
            }
            return out;
        });
        if (changed)
            ini.setValue(it.key(), hidden);
    }
}

QByteArray IniPlaceholders::restore(const QByteArray& written) const
{
    if (!placed())
        return written;
    const QByteArray marker = QString(m_marker).toUtf8();
    // Every payload character is three bytes of UTF-8.
    const int payloadSize = 3;
    const int placeholderSize = marker.size() + payloadSize;

    QByteArray out;
    out.reserve(written.size());
    int pos = 0;
    for (;;) {
        const int at = written.indexOf(marker, pos);
        if (at < 0)
            break;
        out.append(written.constData() + pos, at - pos);

        // The units of a run of placeholders, as adjacent as their units
        // were, so that a pair is seen whole.
        QString units;
        int next = at;
        while (next + placeholderSize <= written.size()
            && QByteArray::fromRawData(written.constData() + next, marker.size()) == marker) {
            const QString payload = QString::fromUtf8(written.constData() + next + marker.size(), payloadSize);
            const QChar unit = payload.size() == 1 ? unitOf(payload.at(0)) : QChar();
            if (unit.isNull())
                break;
            units += unit;
            next += placeholderSize;
        }
        if (units.isEmpty()) {
            // Not followed by a payload: a write cut short. The read-back
            // check finds the value changed.
            out += marker;
            pos = at + marker.size();
            continue;
        }

        bool endsInEscape = false;
        for (int i = 0; i < units.size(); ++i) {
            const QChar unit = units.at(i);
            if (unit.isHighSurrogate() && i + 1 < units.size() && units.at(i + 1).isLowSurrogate()) {
                out += units.mid(i, 2).toUtf8();
                ++i;
                endsInEscape = false;
            } else {
                out += escaped(unit.unicode());
                endsInEscape = true;
            }
        }
        pos = next;
        // QSettings' reader takes every hex digit after an escape into it;
        // such digits are escaped one by one, as QSettings itself does.
        while (endsInEscape && pos < written.size() && isHexDigit(written.at(pos))) {
            out += escaped(uchar(written.at(pos)));
            ++pos;
        }
    }
    out.append(written.constData() + pos, written.size() - pos);
    return out;
}

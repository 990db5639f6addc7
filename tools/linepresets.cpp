/*
 * Turns sort and uniq options into preset strings and back, and keeps the list of them. Encoding
 * and decoding share one layout, counted from the end of the entry, so a name may itself contain
 * dots. SortTail is "." plus three keys of 9 characters and one flag, 29; UniqTail has keys of 8,
 * so 26.
 */
#include "tools/linepresets.h"

#include "core/settings/historylimits.h"

namespace LinePresets {

namespace {

// Four characters for values that pass Fits: 42 gives "0042", -5 gives "-005". A wider number
// would shift the fields beside it. The qint64 lets even the lowest int be negated.
QString field(int value)
{
    if (value < 0)
        return QLatin1Char('-') + QString::number(-qint64(value)).rightJustified(3, QLatin1Char('0'));
    return QString::number(value).rightJustified(4, QLatin1Char('0'));
}

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// The code of an entry: its last `length` characters (less when the entry
// is shorter).
class Code
{
public:
    Code(const QString& entry, int length) : m_code(entry.right(length)) {}
    // Past the end mid() gives an empty string, which reads as 0 here and as clear in Flag.
    int Number(int offset) const { return m_code.mid(offset, 4).trimmed().toInt(); }
    bool Flag(int offset) const { return m_code.mid(offset, 1) == QLatin1String("1"); }

private:
    QString m_code;
};

QString nameOf(const QString& entry, int tail)
{
    return entry.size() >= tail ? entry.left(entry.size() - tail) : entry;
}

}  // namespace

bool Fits(int value)
{
    return value >= FieldMin && value <= FieldMax;
}

QString EncodeSort(const QString& name, const LineTools::SortOptions& o)
{
    QString code;
    for (size_t k = 0; k < 3; ++k)
        code += field(o.keys[k].start) + field(o.keys[k].length) + flag(o.descending[k]);
    return name + QLatin1Char('.') + code + flag(o.ignoreCase);
}

QString EncodeUniq(const QString& name, const LineTools::UniqOptions& o)
{
    QString code;
    for (size_t k = 0; k < 3; ++k)
        code += field(o.keys[k].start) + field(o.keys[k].length);
    return name + QLatin1Char('.') + code + flag(o.ignoreCase);
}

SortPreset DecodeSort(const QString& entry)
{
    SortPreset p;
    p.name = nameOf(entry, SortTail);
    const Code code(entry, SortTail - 1);
    for (size_t k = 0; k < 3; ++k) {
        // The second key has its start at 9, its length at 13 and its descending flag at 17.
        const int at = int(k) * 9;
        p.options.keys[k] = {code.Number(at), code.Number(at + 4)};
        p.options.descending[k] = code.Flag(at + 8);
    }
    p.options.ignoreCase = entry.endsWith(QLatin1Char('1'));
    return p;
}

UniqPreset DecodeUniq(const QString& entry)
{
    UniqPreset p;
    p.name = nameOf(entry, UniqTail);
    const Code code(entry, UniqTail - 1);
    for (size_t k = 0; k < 3; ++k)
        p.options.keys[k] = {code.Number(int(k) * 8), code.Number(int(k) * 8 + 4)};
    p.options.ignoreCase = entry.endsWith(QLatin1Char('1'));
    return p;
}

QStringList Names(const QStringList& entries, int tail)
{
    QStringList names;
    for (const QString& entry : entries) {
        if (!entry.isEmpty())
            names.append(nameOf(entry, tail));
    }
    return names;
}

void Push(QStringList& entries, const QString& name, const QString& entry, int tail)
{
    // The name part of each entry is compared as it is: "a.b" is no pattern
    // that would also replace "axb", and "a" never replaces "a.b".
    for (int i = 0; i < entries.size(); ++i) {
        // An entry shorter than the tail has no separate name, so it is never taken for an older
        // preset of this name.
        if (entries.at(i).size() >= tail && nameOf(entries.at(i), tail) == name) {
            entries.removeAt(i);
            break;
        }
    }
    entries.insert(0, entry);
    while (entries.size() > HistoryLimits::LinePresets)
        entries.removeLast();
}

}  // namespace LinePresets

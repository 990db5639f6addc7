/*
 * Converts file history entries to and from fixed-width text and maintains a list of such texts.
 * ToText and FromText have to agree on the order and width of the fields, since nothing in the
 * text marks where a field starts. Find and Add look only at the path part when they compare
 * entries.
 */
#include "app/filehistory.h"

#include "core/settings/filehistorypath.h"
#include "core/text/textformat.h"

#include <algorithm>

namespace {

QString field(int value, int width, int max)
{
    // A value of 42 in a field of 7 gives "0000042", and -5 gives "0000000".
    return QStringLiteral("%1").arg(std::clamp(value, 0, max), width, 10, QLatin1Char('0'));
}

// Digits only; anything else (a sign, a blank, a missing field) reads as 0.
int readField(const QString& digits, int from, int width)
{
    if (from + width > digits.size())
        return 0;
    int value = 0;
    for (int i = from; i < from + width; ++i) {
        const QChar c = digits.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

}  // namespace

QString FileHistoryEntry::ToText() const
{
    QString text = path + QLatin1Char('.') + field(line, 7, MaxLine) + field(column, 4, MaxColumn);
    for (int slot = 0; slot < SioriSlots; ++slot)
        text += field(sioriLine[slot], 7, MaxLine) + field(sioriColumn[slot], 4, MaxColumn);
    text += field(codeset >= 0 && codeset < CodesetCount ? codeset : 0, 2, 99);
    text += field(lineBreak >= 0 && lineBreak < LineBreakCount ? lineBreak : 0, 1, 9);
    return text;
}

bool FileHistoryEntry::FromText(const QString& text, FileHistoryEntry& entry)
{
    const int dot = text.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    entry = FileHistoryEntry();
    entry.path = text.left(dot);
    // Field positions count from the "." itself.
    const QString digits = text.mid(dot);
    entry.line = readField(digits, 1, 7);
    entry.column = readField(digits, 8, 4);
    for (int slot = 0; slot < SioriSlots; ++slot) {
        // A slot takes 7 + 4 = 11 characters and the first begins at 12, behind ".", line and
        // column. Slot 4 has its line at 56 and its column at 63, so the codeset follows at 67.
        entry.sioriLine[slot] = readField(digits, 12 + 11 * slot, 7);
        entry.sioriColumn[slot] = readField(digits, 19 + 11 * slot, 4);
    }
    entry.codeset = readField(digits, 67, 2);
    entry.lineBreak = readField(digits, 69, 1);
    return true;
}

QString FileHistoryEntry::PathOf(const QString& text)
{
    return fileHistoryPath(text);
}

int FileHistoryEntry::Find(const QStringList& list, const QString& path)
{
    if (path.isEmpty())
        return -1;
    for (int i = list.size() - 1; i >= 0; --i) {
        if (PathOf(list.at(i)).compare(path, PathCase) == 0)
            return i;
    }
    return -1;
}

void FileHistoryEntry::Add(QStringList& list, const FileHistoryEntry& entry, int max)
{
    for (int i = Find(list, entry.path); i >= 0; i = Find(list, entry.path))
        list.removeAt(i);
    // Checked after the path's old entries are gone: adding a known path to a full list of 10 with
    // max 10 finds at most 9 left and drops no other file.
    if (!list.isEmpty() && list.size() >= max)
        list.removeFirst();
    list.append(entry.ToText());
}

/*
 * Keeps an ordered list of search keywords with their option flags and moves it between memory and
 * an ini group of numbered keys. Each entry is stored as one string, flags first, so reading,
 * writing and merging all work on plain string lists. Load and every successful write refresh
 * m_seen, which SaveMerged passes to the merge as the state this history last knew.
 */
#include "core/settings/keywordhistory.h"

#include "core/settings/historymerge.h"
#include "platform/programfolder.h"

#include <QComboBox>
#include <QSettings>

namespace {

const QString Group = QStringLiteral("keyword");

// Positions count from 1, written with at least three digits.
QString positionKey(int position)
{
    return QStringLiteral("%1").arg(position, 3, 10, QLatin1Char('0'));
}

QChar flag(bool on)
{
    return on ? QLatin1Char('1') : QLatin1Char('0');
}

// The stored form: the three option characters, then the keyword.
QString storedValue(const KeywordHistoryEntry& e)
{
    // Case on, word off, regexp on and the keyword "foo" give "101foo"; fromStored and keywordOf
    // rely on the keyword starting at index 3.
    return QString(flag(e.caseOption)) + flag(e.word) + flag(e.regexp) + e.keyword;
}

KeywordHistoryEntry fromStored(const QString& value)
{
    KeywordHistoryEntry entry;
    // value must not be empty, as at(0) is read unchecked; storedValues keeps that rule by
    // stopping at an empty value.
    entry.caseOption = value.at(0) == QLatin1Char('1');
    entry.word = value.size() > 1 && value.at(1) == QLatin1Char('1');
    entry.regexp = value.size() > 2 && value.at(2) == QLatin1Char('1');
    entry.keyword = value.mid(3);
    return entry;
}

QString keywordOf(const QString& value)
{
    return value.mid(3);
}

// The stored values of keys 001, 002, ... up to count, to the first missing
// one; those without a keyword are left out.
QStringList storedValues(QSettings& ini, int count)
{
    QStringList values;
    ini.beginGroup(Group);
    for (int i = 1; i <= count; ++i) {
        const QString value = ini.value(positionKey(i)).toString();
        // A key with an empty value ends the scan just as a missing one does, whereas flags alone,
        // such as "010", are skipped and the scan goes on.
        if (value.isEmpty())
            break;
        if (!keywordOf(value).isEmpty())
            values.append(value);
    }
    ini.endGroup();
    return values;
}

}  // namespace

KeywordHistory::KeywordHistory(int maximum, const QString& folder)
    : m_maximum(maximum)
    , m_path((folder.isEmpty() ? Platform::programFolder() : folder) + QStringLiteral("keywordhistory.ini"))
{
}

RegularFile::ReadResult KeywordHistory::Load()
{
    // Cleared before the check, so that a refused file leaves an empty history and not the earlier
    // entries.
    m_entries.clear();
    m_seen.clear();
    const RegularFile::ReadResult checked = IniFile::check(m_path);
    if (checked.refused())
        return checked;
    // No text codec: the file keeps non-ASCII characters as escapes.
    QSettings ini(m_path, QSettings::IniFormat);
    m_seen = storedValues(ini, m_maximum);
    for (const QString& value : qAsConst(m_seen))
        m_entries.append(fromStored(value));
    return checked;
}

QStringList KeywordHistory::StoredEntries() const
{
    QStringList values;
    for (const KeywordHistoryEntry& e : m_entries)
        values.append(storedValue(e));
    return values;
}

IniWriteResult KeywordHistory::Write(const std::function<QStringList(QSettings&)>& values)
{
    IniFile::WriteOptions options;
    options.utf8 = false;
    const IniWriteResult result = IniFile::write(m_path, options, [&values](QSettings& ini) {
        // The values must be computed before the group is removed, because the callback of
        // SaveMerged reads the stored entries from this same ini.
        const QStringList written = values(ini);
        ini.remove(Group);
        ini.beginGroup(Group);
        for (int i = 0; i < written.size(); ++i)
            ini.setValue(positionKey(i + 1), written.at(i));
        ini.endGroup();
    });
    // After SaveMerged this is the history's own list, not the merged one, so entries that came
    // from another process stay out of m_seen.
    if (result.ok())
        m_seen = StoredEntries();
    return result;
}

IniWriteResult KeywordHistory::Save()
{
    return Write([this](QSettings&) { return StoredEntries(); });
}

IniWriteResult KeywordHistory::SaveMerged()
{
    return Write([this](QSettings& ini) {
        HistoryMerge::Request merge;
        merge.mine = StoredEntries();
        merge.seen = m_seen;
        // Read up to AddLimit and not m_maximum: with a maximum of 20, the entries at 21 to 100
        // still reach the merge.
        merge.onFile = storedValues(ini, AddLimit);
        merge.limit = AddLimit;
        // Flags are left out of the identity, so "000foo" and "100foo" count as the same keyword.
        merge.identity = keywordOf;
        return HistoryMerge::merge(merge);
    });
}

void KeywordHistory::Add(const QString& keyword, bool caseOption, bool word, bool regexp, int position)
{
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).keyword == keyword) {
            m_entries.removeAt(i);
            break;
        }
    }
    KeywordHistoryEntry entry;
    entry.regexp = regexp;
    entry.word = word;
    entry.caseOption = caseOption;
    entry.keyword = keyword;
    // The bound is the size after the removal above: with three entries left, position 9 inserts
    // at 3 and position -1 at 0.
    m_entries.insert(qBound(0, position, m_entries.size()), entry);
    if (m_entries.size() > AddLimit)
        m_entries.removeLast();
}

int KeywordHistory::Find(const QString& text, KeywordHistoryEntry& entry) const
{
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).keyword == text) {
            entry = m_entries.at(i);
            return i;
        }
    }
    return -1;
}

QStringList KeywordHistory::KeywordList() const
{
    QStringList list;
    for (const KeywordHistoryEntry& e : m_entries) {
        const QString trimmed = e.keyword.trimmed();
        if (!trimmed.isEmpty())
            list.append(trimmed);
    }
    return list;
}

void KeywordHistory::FillComboBox(QComboBox* box) const
{
    box->clear();
    for (const KeywordHistoryEntry& e : m_entries)
        box->addItem(e.keyword);
}

#pragma once

// The search keywords the user has used, each with the find options it was
// used with, kept in "keywordhistory.ini" in the program folder. One history
// per process, owned by the settings record.

#include "core/settings/inifile.h"
#include "core/text/regularfile.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QComboBox;
class QSettings;

struct KeywordHistoryEntry {
    bool regexp = false;
    bool word = false;
    // The case switch exactly as the caller passed it; stored as the first
    // option character of the file.
    bool caseOption = false;
    QString keyword;

    bool operator==(const KeywordHistoryEntry& o) const
    {
        return regexp == o.regexp && word == o.word && caseOption == o.caseOption && keyword == o.keyword;
    }
};

class KeywordHistory
{
public:
    // Additions keep the history at most this long.
    static const int AddLimit = 100;

    // maximum limits only how many entries Load reads. folder is the program
    // folder holding "keywordhistory.ini"; empty means Platform::programFolder().
    explicit KeywordHistory(int maximum, const QString& folder = QString());

    // Replaces the entries with those of the file, in file order, reading the
    // keys 001, 002, ... up to the maximum and stopping at the first missing
    // one. Entries without a keyword are skipped. A missing file gives none;
    // so does one that is no regular file or too large, which the result
    // (of RegularFile::check) then names.
    RegularFile::ReadResult Load();

    // Writes every entry in list order. The group is emptied first, so that a
    // shorter list leaves no stale entries behind.
    IniWriteResult Save();
    // The write at close and after a keyword is taken from the text: the
    // entries go into what the file holds then
    // (HistoryMerge): this history's entries first, then those another
    // process stored since this one read or wrote the file, up to AddLimit.
    // The entries in memory stay as they are.
    IniWriteResult SaveMerged();

    // Records a use: an entry with exactly this keyword is removed, the new
    // one goes to position (clamped into the list), and the last entry is
    // dropped when the list grows past AddLimit.
    void Add(const QString& keyword, bool caseOption, bool word, bool regexp, int position);

    // Index of the first entry whose keyword equals text exactly, copied to
    // entry; -1 (entry untouched) when there is none.
    int Find(const QString& text, KeywordHistoryEntry& entry) const;

    // The keywords in list order, trimmed; blank ones left out.
    QStringList KeywordList() const;

    // Replaces the items of box with the keywords as stored (not trimmed,
    // none left out), in list order.
    void FillComboBox(QComboBox* box) const;

    const QList<KeywordHistoryEntry>& entries() const { return m_entries; }
    int maximum() const { return m_maximum; }
    QString filePath() const { return m_path; }

private:
    // The entries in their stored form, in list order.
    QStringList StoredEntries() const;
    // Writes the stored values that values gives for the file as it is.
    IniWriteResult Write(const std::function<QStringList(QSettings&)>& values);

    int m_maximum;
    QString m_path;
    QList<KeywordHistoryEntry> m_entries;
    // The stored values as last read from or written to the file.
    QStringList m_seen;
};

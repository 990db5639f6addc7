#pragma once

// One entry of the file history ("filehistory.ini") and the operations on
// the list. An entry is the document's full path, ".", and 69 digits in
// fixed fields: cursor line (7) and column (4), five bookmark slots of line
// (7) and column (4), the codeset (2) and the line break (1). The path is
// everything before the last ".", so it may hold dots itself.

#include <QString>
#include <QStringList>

struct FileHistoryEntry
{
    static const int SioriSlots = 5;
    static const int MaxLine = 9999999;  // the largest number of 7 digits
    static const int MaxColumn = 9999;   // of 4 digits

    QString path;
    int line = 0;
    int column = 0;
    int sioriLine[SioriSlots] = {};
    int sioriColumn[SioriSlots] = {};
    int codeset = 0;
    int lineBreak = 0;

    // The entry's text. Numbers are clamped to their fields (negative to 0,
    // too large to the largest the field holds) so that no field spills into
    // the next; a codeset outside 0..13 or a line break outside 0..2 is 0.
    QString ToText() const;

    // Reads an entry; false for a text without ".". A field that is missing
    // or holds anything but digits reads as 0.
    static bool FromText(const QString& text, FileHistoryEntry& entry);

    // The path part of an entry's text (before the last "."); the whole text
    // when it has no ".".
    static QString PathOf(const QString& text);

    // Paths name different files when they differ only in letter case.
    static const Qt::CaseSensitivity PathCase = Qt::CaseSensitive;

    // Index of the newest entry of path in the list (oldest first), -1 when
    // none or for an empty path.
    static int Find(const QStringList& list, const QString& path);

    // Puts the entry at the end of the list, replacing the path's earlier
    // entries; when the list already holds max or more entries, its oldest
    // is dropped first (one per addition).
    static void Add(QStringList& list, const FileHistoryEntry& entry, int max);
};

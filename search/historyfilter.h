#pragma once

// The rule by which every keyword line and input dialog narrows its history
// to what the user has typed: only the text left of the cursor filters.

#include <QString>
#include <QStringList>
#include <QVector>

struct HistoryFilter {
    bool ignoreCase = true;
    bool contains = false;  // anywhere in an entry, not only at its start
};

// The indices of the entries of history that match the first cursor
// characters of text, in history order; every index when cursor is 0 or
// less.
QVector<int> filterHistory(const QStringList& history, const QString& text, int cursor, const HistoryFilter& filter);

// Learns an entry into a history: the trimmed text goes first, equal and
// blank entries are dropped, and the list keeps at most max entries (at
// least the new one). A blank text changes nothing.
QStringList learnHistory(const QStringList& history, const QString& text, int max);

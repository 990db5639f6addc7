#pragma once

// The keys of "tavrin.ini" that both tavrin and mekkel store: the three
// difference colours and the compare options. Each program writes such a key
// only when its own user changed it since the program read the file (or last
// wrote it). A program that stored what it read at its start would undo, on
// its next write, a change the other program made meanwhile.
//
// A history list that several processes store is merged instead
// (mergeAsHistory): what the file holds then stays beside this program's
// entries.

#include "core/settings/inifile.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>

class SharedKeys
{
public:
    // Hands a key and the value to store for it.
    using Setter = std::function<void(const QString& key, const QVariant& value)>;
    // Calls a setter with every key a program stores and its value now.
    using Store = std::function<void(const Setter&)>;

    static bool isShared(const QString& key);

    // Makes key a history list, newest entry first, that every write merges
    // into what the file holds (HistoryMerge) within limit entries.
    void mergeAsHistory(const QString& key, int limit);

    // Notes the values of the shared keys and the history lists as the
    // program holds them now:
    // called right after the program has read the file, and after each
    // write that succeeded.
    void remember(const Store& store);

    // Writes every key of store into the ini file at path (IniFile::write),
    // except a shared key whose value is the one remembered: that key keeps
    // what the file holds; a history list is merged into the file's.
    // Remembers the values once they are written.
    IniWriteResult write(const QString& path, const IniFile::WriteOptions& options, const Store& store);

private:
    QHash<QString, QVariant> m_remembered;
    QHash<QString, int> m_historyLimits;
};

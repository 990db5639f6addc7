#pragma once

// The keys of "tavrin.ini" that both tavrin and mekkel store: the three
// difference colours and the compare options. Each program writes such a key
// only when its own user changed it since the program read the file (or last
// wrote it). A program that stored what it read at its start would undo, on
// its next write, a change the other program made meanwhile.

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

    // Notes the values of the shared keys as the program holds them now:
    // called right after the program has read the file, and after each
    // write that succeeded.
    void remember(const Store& store);

    // Writes every key of store into the ini file at path (IniFile::write),
    // except a shared key whose value is the one remembered: that key keeps
    // what the file holds. Remembers the values once they are written.
    IniWriteResult write(const QString& path, const IniFile::WriteOptions& options, const Store& store);

private:
    QHash<QString, QVariant> m_remembered;
};

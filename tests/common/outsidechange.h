#pragma once

// Another program's change to a file that a document shows, in the ways a
// user meets it: a line appended in place, the file replaced by one with an
// older time, or replaced by a rename with the same time and size (only
// the identity tells). Tests load the file after preparing it, make the
// change and see whether the editor notices.

#include "common/files.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace OutsideChange {

enum Kind { None, Appended, OlderFile, RenamedSameTimeAndSize };

// The time the file gets before it is loaded: whole milliseconds, so that a
// replacement can be given exactly the same time.
inline QDateTime loadTime()
{
    return QDateTime::fromMSecsSinceEpoch(QDateTime::currentMSecsSinceEpoch() / 1000 * 1000 - 100000);
}

inline bool setTime(const QString& path, const QDateTime& time)
{
    QFile f(path);
    return f.open(QIODevice::ReadWrite) && f.setFileTime(time, QFileDevice::FileModificationTime);
}

// Writes the file to load: bytes, with the time of loadTime().
inline bool prepare(const QString& path, const QByteArray& bytes)
{
    return writeFile(path, bytes) && setTime(path, loadTime());
}

// The file's bytes after the change of that kind to a file prepared with
// original; the file holds them afterwards.
inline QByteArray apply(Kind kind, const QString& path, const QByteArray& original)
{
    const QString other = path + QStringLiteral(".other");
    QByteArray changed = original;
    switch (kind) {
    case None:
        return original;
    case Appended: {
        changed += "outside\n";
        QFile f(path);
        if (!f.open(QIODevice::Append) || f.write("outside\n") != 8)
            return QByteArray();
        return changed;
    }
    case OlderFile:
        changed = "an older file\n";
        if (!writeFile(other, changed) || !setTime(other, loadTime().addSecs(-50)))
            return QByteArray();
        break;
    case RenamedSameTimeAndSize:
        changed = original.toUpper();
        if (!writeFile(other, changed) || !setTime(other, loadTime()))
            return QByteArray();
        break;
    }
    if (std::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()) != 0)
        return QByteArray();
    return changed;
}

inline const char* name(Kind kind)
{
    switch (kind) {
    case None:
        return "unchanged";
    case Appended:
        return "appended line";
    case OlderFile:
        return "replaced by an older file";
    case RenamedSameTimeAndSize:
        return "replaced by rename, same time and size";
    }
    return "";
}

}  // namespace OutsideChange

#pragma once

// A workgroup: the files of one window's tabs, kept in an ini file so that
// the same set opens again in one step ("tavrin -w file"). Keys of the
// general section: "count" (tabs when saved), "tabno" (the current tab,
// from 0) and "file00", "file01", ... the file of each tab by its index; an
// unnamed tab has no key.

#include "core/settings/inifile.h"
#include "core/text/regularfile.h"

#include <QString>
#include <QStringList>

struct WorkgroupContents {
    int count = 1;
    int currentTab = 1;
    QStringList files;    // in tab order, unnamed tabs left out
    QString currentFile;  // the file of tab currentTab; empty when it had none
};

struct WorkgroupRead {
    RegularFile::ReadResult file;  // why the file was not read, when it was not
    WorkgroupContents contents;

    bool ok() const { return file.ok(); }
};

namespace Workgroup {

// The workgroup file a user names: backslashes become slashes, and a path
// that starts with "wkgrp/" lies in the program folder (appDir ends in "/").
QString resolvePath(const QString& path, const QString& appDir);

// Writes the file anew, so that no key of an older workgroup of the same
// name survives. tabFiles holds one entry per tab, empty for an unnamed one.
IniWriteResult write(const QString& path, const QStringList& tabFiles, int currentTab);

// The files of the file's tabs. A missing key (an unnamed tab) is passed
// over, so every named file after it still opens. Only the keys the file
// holds are looked at: a "count" far beyond them costs nothing. A FIFO, a
// device or an oversized file in the workgroup's place is not read.
WorkgroupRead read(const QString& path);

}  // namespace Workgroup

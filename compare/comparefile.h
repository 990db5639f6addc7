#pragma once

// Reading and writing the file of one compare pane, apart from any window.
// A file is read in its detected character code; it is written back in that
// code with its line break, after the old file was moved to its backup, and
// never left half written: the new content is staged and takes the file's
// name only when it is complete.

#include "core/text/textformat.h"

#include <QString>
#include <QStringList>

struct CompareFileText {
    bool ok = false;     // false: the file could not be opened (text empty)
    QString text;
    TextFormat format;
};

// Reads path in its detected format. A file that looks binary is read as
// UTF-8 (a byte-order mark decides otherwise) and keeps the given format.
CompareFileText ReadCompareFile(const QString& path, TextFormat format);

struct CompareSaveRequest {
    QString path;
    QStringList lines;   // each written with the line break
    TextFormat format;
    bool allowLoss = false;  // write "?" for characters the code cannot hold
};

struct CompareSaveResult {
    enum Status { Saved, WouldLoseCharacters, Failed };
    Status status = Failed;
    QString backupMessage;  // a backup that could not be made (the save went on)
    QString message;        // Failed: a Japanese reason
    bool ok() const { return status == Saved; }
};

CompareSaveResult WriteCompareFile(const CompareSaveRequest& request);

#pragma once

// What a document knows of its file: the modification time, the size and
// the file's identity (device and inode), taken when the document was
// loaded or last saved. A file that another program rewrote, appended to,
// or replaced by another one (a rename over it keeps neither the inode nor,
// mostly, the time) no longer matches its stamp, whatever its time says.

#include <QDateTime>
#include <QString>

struct FileStamp {
    bool exists = false;
    qint64 modifiedNs = 0;  // since the epoch
    qint64 size = 0;
    quint64 device = 0;
    quint64 inode = 0;

    // The file at the path now (a link is followed, as a save writes
    // through it). No file: a stamp that does not exist.
    static FileStamp of(const QString& path);
    // The file open as the descriptor: the stamp of what is being read.
    static FileStamp ofDescriptor(int fd);

    // The modification time; invalid without a file.
    QDateTime modified() const;

    // Whether the file on disk is no longer the one this stamp records: the
    // one rule of the change-on-disk check and of a save. A file that is
    // gone is not a change (saving makes it anew); a file where the
    // document had none is one.
    bool changedOnDisk(const FileStamp& disk) const;

    bool operator==(const FileStamp& other) const;
    bool operator!=(const FileStamp& other) const { return !(*this == other); }
};

#pragma once

// The private folder in which an ini write lets QSettings work on a copy of
// the file. QSettings writes that copy through temporary files of its own,
// which a write killed half-way leaves behind, so the folder must never be
// taken for one of the user's, nor a folder of the user's for it.
//
// Where it is made (IniFile::write tries them in this order):
//  - in the user's runtime folder ("tavrin/ini/" there), when the session
//    names one ($XDG_RUNTIME_DIR, Platform::sessionRuntimeFolder) and it
//    can take the write;
//  - else beside the file itself, in the folder its write goes to, which
//    must take the new file anyway. TMPDIR is never needed.
//
// The folder is made with access for the user alone (mode 0700, with the
// sticky bit as a mark) under a hidden name, ".tavrin-work-" and six
// letters or digits. Its first file, ".tavrin-work", records the folder's
// own identity (device, inode and birth time) and stays locked while the
// write runs. A folder is removed only with such a record, whole, unlocked
// and naming that very folder, owned by the user and private: the next
// write that may use the same place removes what a killed one left, and a
// folder of the user's is never taken for one, whatever its name.
//
// A write killed while it made its folder, before the record was whole,
// leaves one that holds nothing, or only an empty record. Writers make
// their folders under the place's shared lock (a flock of the place
// itself), so a remover that gets that lock alone knows such a folder's
// writer is gone; it removes the folder only when it also carries the
// mark, which a folder of the user's does not.

#include "core/settings/stagedrecord.h"

#include <QString>

class IniWorkFolder
{
public:
    // Makes a work folder in base; error() says why it could not.
    explicit IniWorkFolder(const QString& base);
    // Removes the folder and everything in it.
    ~IniWorkFolder();

    IniWorkFolder(const IniWorkFolder&) = delete;
    IniWorkFolder& operator=(const IniWorkFolder&) = delete;

    bool isValid() const { return m_fd >= 0; }
    // The system's error number of the failed making; 0 when made.
    int error() const { return m_error; }
    // A file in the folder.
    QString filePath(const QString& name) const;
    // Writes a new file of that name in the folder; the system's error
    // number when it fails, 0 when every byte is written and flushed.
    int writeFile(const QString& name, const QByteArray& bytes) const;

    // Removes the work folders that killed writes left in base: only those
    // their records prove ours and no running write holds. Returns how many
    // went.
    static int removeLeftovers(const QString& base);

private:
    void make(const QByteArray& place);

    QString m_path;    // the folder, ending with "/"
    int m_fd = -1;     // the folder, opened
    int m_record = -1; // the record, locked
    int m_error = 0;
};

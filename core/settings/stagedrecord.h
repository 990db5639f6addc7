#pragma once

// The proof that a file in the user's folder is a staged copy of a save and
// nothing else. A name proves nothing (the user may have a file called
// "a.txt.tavrin-backup"), so a save that puts a copy under a name writes a
// record of it first: the copy's name, the file it is for, and the copy's
// identity (device, inode and birth time). The record lives in a folder of
// the current user's that no one else may write ("staged/" in the runtime
// folder), so it survives the kill of the save and cannot be forged by
// another user. It is held locked while its save runs: a record whose lock
// is free (or taken only for the moment another process reads it) belongs
// to a save that ended without clearing it, and the copy it names is
// removed when the name still holds that very file.

#include <QByteArray>
#include <QString>

#include <functional>

#include <sys/types.h>

struct StagedIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    // The birth time where the file system keeps one; 0 where it does not.
    qint64 bornSeconds = 0;
    qint64 bornNanoseconds = 0;

    // The identity of an open file; false when it cannot be read.
    static bool of(int fd, StagedIdentity* identity);
    // The identity of the file a name holds (a link is not followed).
    static bool atPath(const QByteArray& path, StagedIdentity* identity);
    bool operator==(const StagedIdentity& other) const;
};

class StagedRecord
{
public:
    StagedRecord() = default;
    // Clears the record.
    ~StagedRecord();

    StagedRecord(const StagedRecord&) = delete;
    StagedRecord& operator=(const StagedRecord&) = delete;

    // Records that the file of this identity is (or is about to be) named
    // staged, a copy of target. The record appears whole or not at all,
    // and stays locked until clear(). False when there is no private folder
    // for records or it cannot be written: the save goes on, and a copy it
    // leaves when killed is then never removed.
    bool write(const QString& staged, const QString& target, const StagedIdentity& identity);
    // Removes the record: its save has renamed or removed the copy.
    void clear();

    // Removes the copies that ended saves of target left behind, and the
    // second names of target's file that they left on the way to its backup
    // name: only files whose record is not held by a running save and whose
    // name still holds the recorded file. Records of copies that are gone (of any
    // target: a killed save's record would otherwise stay for the session),
    // or whose name now holds another file, are dropped without touching
    // the file. Returns how many copies went.
    static int removeLeftovers(const QString& target);

    // The folder of the records ("staged/" in the user's runtime folder),
    // ending with "/"; empty when there is none.
    static QString folder();

private:
    QByteArray m_path;  // the record's name in the folder
    int m_fd = -1;      // holds the lock
};

// A seam for tests only, compiled in always and never set by the programs:
// the hook runs with a name just before the check that the name still
// holds the file about to be removed (a record being settled, a staged copy
// being discarded), so that a test can put another file under the name in
// that very moment.
namespace StagedRemovalSeam {
void setBeforeCheck(std::function<void(const QByteArray& name)> hook);
// Runs the hook, if a test set one.
void beforeCheck(const QByteArray& name);
}  // namespace StagedRemovalSeam

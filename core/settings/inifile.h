#pragma once

// Writing the program's ini files safely: the daily backup rotation of a
// settings file, the rewrite with a UTF-8 byte-order mark and LF line ends,
// and the frame that every writer of an ini file goes through. Shared by
// tavrin and mekkel, which both write "tavrin.ini".

#include "core/text/regularfile.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

class QSettings;

// The outcome of writing an ini file. A writer that fails leaves the file as
// it was (the write is atomic) and says so here; the caller keeps its values
// in memory and can show message() to the user.
struct IniWriteResult {
    enum Status {
        Ok,
        LockFailed,   // another process kept the file locked
        WriteFailed,  // the file or its folder cannot be written
        ReadFailed,   // the file to rewrite cannot be read
        // The file was written, but the values of unstoredKeys do not read
        // back as they were given: those keys keep what the file held.
        ValuesNotStored,
        // The user made the file read-only (Platform::writeAccess): it was
        // left as it is, as a plain QSettings writer leaves it.
        ReadOnly,
    };

    Status status = Ok;
    QString path;
    QString detail;  // the system's reason, when known
    QStringList unstoredKeys;
    // The failures that followed the first one in a sequence of writes,
    // each naming its own file.
    std::vector<IniWriteResult> later;

    bool ok() const { return status == Ok; }
    // A Japanese text for a message box, naming every file that failed.
    QString message() const;
    // This failure and the later ones, each on its own.
    QList<IniWriteResult> failures() const;

    static IniWriteResult failure(Status status, const QString& path, const QString& detail = QString());
    // Keeps the first failure of a sequence of writes, and the later ones.
    IniWriteResult& operator+=(const IniWriteResult& next);

private:
    QString ownMessage() const;
};

namespace IniFile {

// The bound of the program's ini files (settings, histories, the key file
// "tavrin.key", dialog files). A real "tavrin.ini" with full histories or a
// "tavrin.key" naming every command holds some tens of kilobytes. QSettings
// keeps a few hundred bytes per key in memory: a file at this bound is read
// in a moment, and a larger one is refused with a message naming it.
constexpr qint64 SizeLimit = qint64(1024) * 1024;

// What the daily backup rotation did.
enum class Backup {
    SameDay,          // the file was already written today: nothing to do
    AlreadyBackedUp,  // ".bak1" already holds this state of the file
    Copied,           // older backups moved on and a new ".bak1" made
    NoFile,           // no file to back up; existing backups moved on
    FirstKept,        // ".bak1" was not moved on (backupCount below 2, or a rename failed): it stays
    CopyFailed,       // ".bak1" could not be made
};

// The clock that decides "today" for the rotation. Tests set their own;
// an empty function restores the system clock.
void setClock(std::function<QDateTime()> clock);
QDateTime now();

// Keeps up to backupCount daily copies of path (path + ".bak1" the newest).
// At most one generation per day: a file already written today, or whose
// state is already in ".bak1", is left alone. ".bak1" carries the file's
// modification time, which the next rotation compares. The backups move on
// only up to the first free number (a gap a killed rotation left), so no
// generation is lost; the oldest goes only when every number is taken.
// Failures of single steps are skipped, as a backup must never stop the
// settings from saving.
Backup rotateBackups(const QString& path, int backupCount);

// Rewrites path as UTF-8 with a byte-order mark and LF line ends (every
// CR LF becomes LF; a lone CR stays). The bytes are otherwise untouched.
// The rewrite is atomic; an unreadable file is left unchanged.
IniWriteResult normalize(const QString& path);

struct WriteOptions {
    bool rotate = false;      // daily backup rotation before the write
    int backupCount = 0;      // generations the rotation keeps
    bool normalize = false;   // byte-order mark and LF rewrite after the write
    bool utf8 = true;         // ini codec "UTF-8"; off for files written with escapes
    // The file holds only what setKeys writes: its old content is not read,
    // and a symbolic link of its name is replaced by the file, not followed
    // (files that another program reads from a folder of ours).
    bool fresh = false;
};

// What a reader of an ini file of ours may read (check()).
RegularFile::ReadResult check(const QString& path);

// The frame of every ini write. A file the user made read-only (no write
// permission bit, root included, or not writable by the user: the rule of
// Platform::writeAccess) is left as it is, its backups too (ReadOnly).
// Otherwise, under the file's lock (path + ".lock", the
// one QSettings takes, so the other program of the suite and plain QSettings
// writers wait for it), it rotates the backups, reads the file as it is on
// disk now, lets setKeys change only the writer's own keys (all other keys
// keep what the file holds) on a copy in a work folder (IniWorkFolder: the
// user's runtime folder when it can take the write, else the folder of the
// file; never TMPDIR), checks that the copy holds every key
// with its value (a write the system cut short is not taken for a whole
// one) and replaces the file atomically, rewritten when asked; a link of the
// file's name is written through to its target unless the write is fresh.
// On failure the file stays as it was and the result says why (the file
// size limit, a full disk). Text is stored exactly, characters outside the
// Basic Multilingual Plane as their UTF-8 (IniPlaceholders), key names in
// UTF-8 as the file had them (IniKeys). A value that
// does not read back as given for any other reason than a write cut short
// keeps what the file held, the rest is written, and the result names its
// key (ValuesNotStored).
IniWriteResult write(const QString& path, const WriteOptions& options, const std::function<void(QSettings&)>& setKeys);

// For readers of ini files whose values have defaults (dialog layouts and
// histories): true when QSettings may read path, a regular file within
// SizeLimit or nothing at all. A file that is refused (a FIFO would
// block the reader) is logged, and the reader keeps its defaults.
bool mayRead(const QString& path);

// The value of key, also when a byte-order mark stands right before it:
// QSettings reads the mark of a hand-saved file as part of the first key of
// the general section. An invalid value when the key is missing.
QVariant readKey(const QSettings& ini, const QString& key);

}  // namespace IniFile

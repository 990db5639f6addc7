#pragma once

// Replaces a file without ever leaving it half written. The new content goes
// into a fresh file beside the target, is flushed to the disk and closed, and
// only then takes the target's name in one rename. Until commit() the target
// is untouched, so any failure on the way (disk full, no permission, folder
// gone) leaves it as it was.
//
// The target name is taken as it is: a symbolic link of that name is
// replaced by the new file, never followed. Callers that mean to write a
// link's target resolve the link first (resolveLinks). Anything else that
// is not a regular file (a folder, a FIFO, a device) is refused.
//
// Where the file system allows, the staged file has no name while it is
// written (O_TMPFILE): a save killed half-way leaves nothing behind. It gets
// a name beside the target (name + ".tavrin-" + six letters or digits) only
// for the rename, and on file systems without unnamed files for the whole
// save. The save writes a StagedRecord of the copy before an unnamed copy
// is named, and right after a named one is made, before any content: the
// record proves the copy its own, so a copy that a killed save left is
// removed by the next save or opening of that file, and a file of the
// user's is never taken for one, whatever its name. (A named copy killed in
// the moment between its making and its record stays, empty.)
//
// The staged file may also be a copy of another file (openCopyOf: a backup
// on a file system that cannot link) or that other file itself under a
// second name (openLinkOf: a backup as a hard link), and commit() may leave
// a file already at the target alone (a numbered backup whose number
// another process took meanwhile).

#include "core/settings/stagedrecord.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

#include <sys/stat.h>
#include <sys/types.h>

class StagedFile
{
public:
    explicit StagedFile(const QString& target);
    // Removes the staged file when it was not committed.
    ~StagedFile();

    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    // What commit() does with a file already under the target's name.
    enum class Existing { Replace, Keep };

    // Creates the staged file in the target's folder, after removing the
    // copies that earlier saves of the target left (removeLeftovers).
    // Refuses a target that is a folder, a FIFO, a device or a socket. When
    // the target exists, the staged file gets its permission bits, its
    // extended attributes, and its owner and group where the system allows;
    // a new file gets the default bits (the process's umask applies).
    bool open();
    // As open(), for a copy of the regular file source: its bytes, and its
    // permission bits, extended attributes, owner and group (where the
    // system allows) and its access and modification times. Ready to
    // commit.
    bool openCopyOf(const QString& source);
    // Stages the regular file source itself under a second name beside the
    // target (a hard link, recorded as a staged copy is); commit() gives it
    // the target's name. Where the file system cannot link it there, or the
    // user could not remove that name again (another user's file in a
    // folder with the sticky bit), the caller copies instead
    // (cannotLink(error())).
    bool openLinkOf(const QString& source);
    // Whether a failure of openLinkOf means no hard link can be made there:
    // another file system, none that has hard links, too many links.
    static bool cannotLink(int errnum);
    // Writes all bytes, or fails.
    bool write(const QByteArray& bytes);
    // Gives the copy these permission bits as well (before finish()), so
    // that the name never holds the new file without them.
    bool addPermissions(mode_t bits);
    // Flushes the content to the disk and, for a named copy, closes the
    // file. A full disk often shows only here.
    bool finish();
    // Names an unnamed copy, then renames the staged file onto the target
    // (after finish()). With Existing::Keep, a file that is at the target
    // stays and the commit fails with EEXIST; an unnamed copy then gets the
    // target's name directly, never another one.
    bool commit(Existing existing = Existing::Replace);
    // Removes the staged file; the target stays as it was.
    void discard();

    const QString& target() const { return m_target; }
    // The staged file's identity (device, inode, birth time), once it is
    // known; the source's for a staged link.
    std::optional<StagedIdentity> identity() const;
    // Whether the copy is written without a name (after open()).
    bool unnamed() const { return m_unnamed; }
    // The system's error number of the step that failed, 0 when none did;
    // EINVAL for a target that is not a regular file.
    int error() const { return m_error; }
    // A Japanese reason for the failure, with the system's text.
    QString errorText() const;

    // The target's extended attributes that the staged file could not take
    // (the file system or the user's rights refuse them); empty when all
    // were carried over. Set by open().
    const QStringList& attributesNotCopied() const { return m_attributesNotCopied; }
    // Whether the staged file could not take the target's owner and group
    // (only root gives a file another owner; only a member its group): the
    // commit would give the name this user's file. Set by open().
    bool ownerNotKept() const { return m_ownerNotKept; }
    // The same foreseen from the file at path, before any copy is made:
    // another user's file, or one of a group this user is not in, for a
    // user who is not root. (open() still tells where the system refuses
    // even root.)
    static bool ownerCannotBeKept(const QString& path);

    // A Japanese reason for a system error number; for an error without
    // one, the number and the system's own text in brackets.
    static QString describeError(int errnum);
    // The reason for a target that is not a regular file.
    static QString notRegularReason();

    // Removes the staged copies of target that saves killed half-way left
    // behind: only those their records prove (StagedRecord). Returns how
    // many went.
    static int removeLeftovers(const QString& target);

    // The file a path names: the final target of a chain of symbolic links
    // (which may not exist yet), followed as the kernel follows it, so that
    // a link's ".." is taken in the folder the link really lies in; or the
    // path itself when it is no link. Absolute. Empty where the kernel
    // would not reach a file (a loop of links, a missing folder), with the
    // system's error number in *error. Every writer of both programs
    // follows links by this one rule.
    static QString resolveLinks(const QString& path, int* error = nullptr);

    // How many other names (hard links) the file at path has: 0 for a file
    // standing alone or no file. A commit gives the target's name a new
    // file; the other names keep the old one.
    static int otherLinks(const QString& path);
    // The Japanese words that say so, for the question before such a save.
    static QString otherLinksWarning(const QString& path, int otherLinks);

    // Whether open() tries an unnamed copy first (on by default). Off, every
    // save takes the named way that file systems without unnamed files need.
    static void setUnnamedCopies(bool enabled);

private:
    bool fail(int errnum);
    // Whether the target may be replaced (nothing there, or a regular file
    // or a link), and what a regular file there is like.
    struct TargetCheck {
        bool allowed = false;
        std::optional<struct stat> existing;
    };
    TargetCheck checkTarget();
    bool create(const struct stat* like, const QByteArray& likePath);
    bool openUnnamed(const QByteArray& folder, mode_t mode);
    bool openNamed(mode_t mode);
    bool nameThrough(int fd);
    bool nameUnnamed();
    int openSource(const QString& source, int flags);
    bool copyBytes(int from);
    bool moveWithoutReplacing();
    void copyAttributes(const QByteArray& from);
    bool removableHere(int fd) const;

    QString m_target;
    QByteArray m_staged;  // the copy's name, once it has one
    StagedIdentity m_identity;  // the copy's, for the record and discard()
    bool m_haveIdentity = false;
    StagedRecord m_record;
    int m_fd = -1;
    QStringList m_attributesNotCopied;
    int m_error = 0;
    bool m_notRegular = false;  // refused: the target is not a regular file
    bool m_ownerNotKept = false;
    bool m_unnamed = false;
    bool m_synced = false;
    bool m_committed = false;
};

#pragma once

// What mekkel is started with: two files and their start lines (the compare
// window) or one file and the line to jump to (the backup chooser). The
// editor starts mekkel without arguments after leaving "mekkelpara.ini" in
// the program folder; a start that names files on its command line is not
// the editor's, and a parameter file lying there (from an earlier start
// that never read it) is removed unread.

#include <QString>
#include <QStringList>

struct StartParams {
    QString left;       // the left file; the file whose backups are chosen
    QString right;      // the right file; empty: the backup chooser
    int leftLine = 1;   // 1-based, at least 1
    int rightLine = 1;  // 1-based, at least 1

    // A parameter file that was no regular file of a sane size: the
    // Japanese message naming it (the command line was used instead).
    QString refusedParaFile;

    bool chooseBackup() const { return right.isEmpty(); }

    // Arguments after the program name: "-l1 N" and "-l2 N" set the start
    // lines, when N is a number; of the other arguments (a name that only
    // begins like an option, "-l1.txt", too) the first is the left file,
    // the last the right one. After "--" every argument is a file.
    static StartParams fromCommandLine(const QStringList& arguments);
    // Keys fname1, fname2, line1, line2 at top level, no codec. A name
    // written in double quotes loses that one pair of quotes.
    static StartParams fromParaFile(const QString& path);

    // The command line when it names a file, else the parameter file of
    // folder when there is one; the parameter file is deleted in any case.
    // The result is made ready for use (normalized). A FIFO, device or
    // folder in the parameter file's place is never opened.
    static StartParams read(const QString& folder, const QStringList& arguments, const QString& currentFolder);

    // Makes the names absolute against currentFolder (a later save or
    // reload must not depend on the process's folder), ".." taken as the
    // kernel takes it (Platform::absoluteName), otherwise as given,
    // and raises start lines below 1 (a line that was no number) to 1.
    void normalize(const QString& currentFolder);
};

#pragma once

// What mekkel is started with: two files and their start lines (the compare
// window) or one file and the line to jump to (the backup chooser). They
// come from "mekkelpara.ini", which the editor leaves in the program folder,
// or, when that file is missing, from the command line.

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

    // Arguments after the program name: "-l1 N" and "-l2 N" (only the first
    // three characters of the option count) set the start lines; of the
    // other arguments the first is the left file, the last the right one.
    static StartParams fromCommandLine(const QStringList& arguments);
    // Keys fname1, fname2, line1, line2 at top level, no codec.
    static StartParams fromParaFile(const QString& path);

    // Reads the parameter file of folder when there is one, else the
    // command line, then deletes the parameter file, and makes the result
    // ready for use (normalized). A FIFO, device or folder in the file's
    // place is never opened.
    static StartParams read(const QString& folder, const QStringList& arguments, const QString& currentFolder);

    // Removes double quotes from the names, makes them absolute against
    // currentFolder (a later save or reload must not depend on the process's
    // folder) and raises start lines below 1 (a line that was no number) to 1.
    void normalize(const QString& currentFolder);
};

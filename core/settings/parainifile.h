#pragma once

// The parameter file of a program that the editor starts: an ini file in
// the program folder named after the program + "para.ini", written just
// before the start and read by the program. QSettings ini format without a
// codec (characters outside ASCII as QSettings escapes), all keys at top
// level. The file holds exactly the keys of one start; it replaces any
// earlier file in one step, and a link planted at its name is replaced, not
// followed.

#include <QString>
#include <QStringList>

class ParaIniFile
{
public:
    struct Result {
        bool ok = false;
        QString path;     // the parameter file or the program
        QString message;  // failure: a Japanese text for the user
    };

    // Program folder + program + "para.ini".
    static QString path(const QString& program);

    // "mekkelpara.ini" of the compare program: fname1 (left file), fname2
    // (right file; empty opens the backup chooser for fname1), line1, line2
    // (1-based start lines).
    static Result writeCompare(const QString& fname1, const QString& fname2, int line1, int line2);

    // The file of a sibling grep program ("pelquor", "slenwick"): pathlist
    // (folders, each ending in "/"), mask, findword.
    static Result writeGrep(const QString& program, const QStringList& pathlist, const QString& mask,
        const QString& findword);

    // The same file as the compare program writes it for a search of the
    // files like one file: path (folder + "/*." + suffix), findword.
    static Result writeGrepPath(const QString& program, const QString& pathMask, const QString& findword);

    // Starts the program (beside the editor's executable) without
    // arguments, in the program folder, and does not wait for it.
    static Result start(const QString& program);
};

#pragma once

// The compare files of a split view: two blocks of one document, one from
// each view's cursor line, written into the "temp" folder of the program
// folder for the compare program.

#include "core/text/textformat.h"

#include <QPair>
#include <QString>

struct SplitCompareResult {
    bool ok = false;
    QString base;     // ok: the files are base + ".1" and base + ".2"
    QString title;    // failure: title and text of a critical box
    QString message;
};

class SplitCompare
{
public:
    // The two blocks: with c = |block2 - block1|, the c lines from line
    // block1 and the c lines from line block2 (block numbers from 0), each
    // followed by "\n". Lines past the end of the text are left out.
    static QPair<QString, QString> blocks(const QString& text, int block1, int block2);

    // Writes both blocks to programFolder + "temp/" + fileName + ".1" and
    // ".2" in the codeset and line break (the folder is created when
    // missing; a planted link at either name is replaced, not followed).
    // Equal block numbers, or either file not written, give a failure.
    static SplitCompareResult write(const QString& text, int block1, int block2, const QString& fileName,
        TextFormat format);
};

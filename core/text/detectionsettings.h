#pragma once

// The settings values that code detection takes, handed in by its caller:
// tavrin builds them from its settings record, the compare program from
// its own. Detection reads no settings itself.

#include "core/text/textformat.h"

struct DetectionSettings {
    int codechksize = 8192;        // bytes of a file that detection reads
    int newfileDetectsize = 2048;  // newfile/detectsize
    int newfileCodeset = 1;        // newfile/codeset
    int newfileLb = 2;             // newfile/lb

    // The format of a new document (newfile/codeset, newfile/lb), also used
    // where detection gives no answer. A value outside the tables counts as
    // its default, "Shift-JIS" and "CRLF".
    TextFormat newFileFormat() const;
};

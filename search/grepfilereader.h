#pragma once

// Reads one file for the grep cache: refuses files over the size limit and
// binary files, detects the character code, decodes the text and turns every
// line break (CR LF, CR, LF) into "\n".

#include "search/grepsettings.h"

#include <QString>

struct GrepFileText {
    enum Status {
        ReadSuccess,
        ReadTooBig,     // larger than bigsize MB
        ReadBinary,     // four zero bytes in a row in the detection sample
        ReadIOError,    // could not be opened or read
    };
    Status status = ReadIOError;
    int codeset = 0;    // detected codeset index
    qint64 size = 0;    // file size in bytes
    QString text;
};

GrepFileText readGrepFile(const QString& path, const GrepSettings& settings);

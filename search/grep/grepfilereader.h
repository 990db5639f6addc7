#pragma once

// Reads one file for the grep cache: refuses files over the size limit,
// things that are not regular files and binary files, detects the character code, decodes the text and turns every
// line break (CR LF, CR, LF) into "\n". The text comes back as UTF-8, the
// form the cache keeps.

#include "core/text/textformat.h"
#include "search/grep/grepsettings.h"

#include <QByteArray>
#include <QString>

struct GrepFileText {
    enum Status {
        ReadSuccess,
        ReadTooBig,     // more than bigsize MB read
        ReadNotRegular, // a FIFO, device or socket in place of the file
        ReadBinary,     // four zero bytes in a row in the detection sample
        ReadIOError,    // could not be opened or read
    };
    Status status = ReadIOError;
    Codeset codeset = Codeset::Default;  // the detected code
    qint64 size = 0;    // file size in bytes
    QByteArray utf8;    // the text, "\n" line breaks, no byte-order mark
};

GrepFileText readGrepFile(const QString& path, const GrepSettings& settings);

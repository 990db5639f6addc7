#pragma once

// The uniq family and the line filters on a file read line by line, for
// files too large to hold as one text: the result is the one Uniq gives on
// the file's decoded text, written as it is known.

#include "tools/linetools.h"

class QIODevice;

namespace LineTools {

// What stopped a run on a file besides the failures of the rules.
enum class StreamError { None, Read, Write };

struct FileOutcome {
    Failure failure = Failure::None;
    StreamError error = StreamError::None;
};

// Reads UTF-8 text from in and writes to out, in UTF-8, the lines that Uniq
// keeps of the decoded text, each ending with "\n". Only the lines of the
// current run are held. With keys, in is read twice (the tab check and the
// sample line come first), so it must be seekable; a run that fails by the
// rules writes nothing.
FileOutcome UniqFile(QIODevice* in, QIODevice* out, Kind kind, const UniqOptions& options,
    const QString& pattern = QString());

}  // namespace LineTools

#pragma once

// Reading and writing the file of one compare pane, apart from any window.
// A file is read in its detected character code; it is written back in that
// code with its line break by the editor's document writer.

#include "core/settings/documentwriter.h"
#include "core/text/detectionsettings.h"
#include "core/text/filestamp.h"
#include "core/text/linebreaktally.h"
#include "core/text/textformat.h"

#include <QString>
#include <QStringList>

#include <optional>

struct CompareReadRequest {
    QString path;
    TextFormat format;  // kept when the file gives no format of its own
    qint64 limit = 0;   // files larger than this many bytes are not read
    DetectionSettings detection;  // the settings' values for code detection
};

struct CompareFileText {
    enum Status {
        Read,     // text is the file's
        Binary,   // read, but the file looks binary: decoded as UTF-8
        Missing,  // nothing at the path: compared as empty, a save creates it
        NotRead,  // a FIFO, device, folder, too large, a line too long
                  // (LineLimit) or unreadable: compared as empty, and never
                  // saved over
    };

    Status status = NotRead;
    QString text;
    TextFormat format;
    // Whether the last line ends with a line break (the panes show the
    // lines alone); true for a file without lines.
    bool finalLineBreak = true;
    QString message;  // a Japanese notice naming the file; empty when Read
    // The file as it was before it was read (a save asks before it writes
    // over another program's change), the bytes that did not decode and
    // stand as U+FFFD, and the text's line breaks.
    FileStamp stamp;
    qint64 undecodedBytes = 0;
    LineBreakTally lineBreaks;
    // The file is read-only by the rule the editor's tabs follow
    // (FileAttributes): its pane takes no edit.
    bool readOnly = false;

    // A save may write the file: what the pane shows stands for it.
    bool saveable() const { return status != NotRead; }
};

// Reads the file in its detected format. Only a regular file is opened, so
// a FIFO or a device never blocks or floods the reader.
CompareFileText ReadCompareFile(const CompareReadRequest& request);

// What a pane writes back to its file. It is saved as the editor saves a
// document (documentSave()): through the same writer, with a backup of the
// previous file and the same questions.
struct CompareSaveRequest {
    QString path;
    QStringList lines;   // each followed by the line break but the last
    bool finalLineBreak = true;  // the last too: the file's end as it was read
    TextFormat format;
    // What the pane's read found and the user has not agreed to yet: a
    // save asks about each, as the editor's does.
    qint64 undecodedBytes = 0;
    std::optional<LineBreakTally> untoldMixedLineBreaks;
    std::optional<FileStamp> expected;

    SaveRequest documentSave() const;
};

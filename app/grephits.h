#pragma once

// The hits of an Auto Grep result text for the hit menu of the header and
// function jumps. The result text holds file lines ("::" + path) each
// followed by the hit lines of that file ("  " + line + ":" + column + ":"
// + text, the numbers right-aligned in five characters).

#include <QString>
#include <QStringList>

namespace GrepHits {

// The hit entries of a result text, in order: the file line of a hit, "\n"
// and the hit line, with every tab turned into a blank; lines shorter than
// two characters are skipped. With headersOnly, only the hits of files with
// the suffix "h" or "hpp" are taken.
QStringList entries(const QString& resultText, bool headersOnly);

struct Hit {
    QString path;     // empty when the entry names no file
    int line = 0;     // 1-based; 0 when the field is no number
    int column = 0;   // 1-based display column; 0 when it is no number
};

// The file and position of an entry. The path is the file line without its
// leading "::", trimmed and unquoted (grepPathFromLine); line and column are the first two ":"-separated
// fields of the hit line.
Hit parseEntry(const QString& entry);

}  // namespace GrepHits

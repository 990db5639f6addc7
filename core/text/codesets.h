#pragma once

// The character codes and line-break kinds a document can have, by index.
// Documents, the file history, the options and every save path store these
// indexes, so the order of the tables never changes.

#include <QByteArray>
#include <QString>

class QTextCodec;

constexpr int CodesetCount = 14;
constexpr int LineBreakCount = 3;

// Codec names by codeset index. A name holding "Bom" is the code of the
// entry before it, written with a byte-order mark. Index 0 ("Default") is
// the locale's codec. Look codecs up through codecForCodeset(), not by
// handing these names to Qt: the "Bom" names are no codec names.
extern const char* const codesetNames[CodesetCount];

// "CR", "LF", "CRLF" by line-break index, then their sequences "\r", "\n",
// "\r\n" at index + 3.
extern const char* const lineBreakNames[2 * LineBreakCount];

// The codec that reads and writes a codeset: the locale's codec for 0, the
// codec of the entry before for a "Bom" entry. nullptr outside 0..13.
QTextCodec* codecForCodeset(int codeset);

// The settings' code and line break of a new document (newfile/codeset,
// newfile/lb), also used where detection gives no answer. A value outside
// the tables counts as its default, 1 ("Shift-JIS") and 2 ("CRLF").
int newFileCodeset();
int newFileLineBreak();

// True for the "Bom" entries (5, 7, 9, 11, 13).
bool codesetHasBom(int codeset);

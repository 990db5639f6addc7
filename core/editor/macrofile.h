#pragma once

// Reading a key-macro file. The file is the records of MacroEvent::Write one
// after the other, without a header: per record the receiver name (quint32
// byte count, all ones for a null name, then the bytes), a qint32 number of
// values, then each value as a quint8 key and a QVariant in stream form
// (quint32 type id, qint8 null flag, then the value). All numbers are
// big-endian. A recorded value is a bool (qint8), an int (qint32) or a
// string (quint32 byte count, all ones for a null string, then UTF-16 units).
//
// The file comes from anywhere, so it is read from its bytes here and not
// through QDataStream's QVariant reader, which accepts any type the library
// knows and reserves whatever count the file claims. Every count and length
// is checked against the bytes left before it is used, and any other type of
// value ends the reading.

#include "core/editor/macroevent.h"

#include <QByteArray>
#include <QList>

namespace MacroFile {

// The size bound of a macro file: about 200,000 recorded keys, far beyond
// what anyone records by hand.
constexpr qint64 SizeLimit = qint64(16) * 1024 * 1024;

struct Parsed {
    // The whole records before the first damaged one, in file order.
    QList<MacroEvent> events;
    // True when every byte of the file belonged to a whole record.
    bool complete = false;
};

Parsed parse(const QByteArray& bytes);

}  // namespace MacroFile

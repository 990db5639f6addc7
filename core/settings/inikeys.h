#pragma once

// Key and section names of the ini files as the user writes them, in UTF-8.
// QSettings reads each byte of a name that is not ASCII as a Latin-1
// character (a hand-written "日本語=jtxt" reads as "æ—¥æœ¬èªž") and writes
// such characters back as "%XX" escapes. Readers that show a name decode it
// (asWritten); the write frame puts the escapes it wrote back into UTF-8
// (withRawNames), so the file keeps the name as written. Both keep the name
// QSettings holds: it reads the raw bytes and the escapes alike.

#include <QByteArray>
#include <QString>

namespace IniKeys {

// The name as the user wrote it: a name that QSettings read from UTF-8
// bytes, decoded; any other name as it is.
QString asWritten(const QString& read);

// The ini text as QSettings wrote it, with each run of "%XX" escapes in key
// and section names that spells a UTF-8 character turned into its bytes.
// Other escapes (a space, "%", a Latin-1 character) stay.
QByteArray withRawNames(const QByteArray& written);

}  // namespace IniKeys

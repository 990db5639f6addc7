#pragma once

// Texts of the printed page: the header and footer HTML with their
// placeholders, and a body line with its tabs expanded.

#include <QDate>
#include <QString>

namespace PrintTemplate {

// A one-row table over the band's width with a left, a centred and a right
// cell. The three texts are HTML and go in as they are, each into its own
// cell (a "%2" inside the left text stays "%2").
QString bandHtml(const QString& left, const QString& center, const QString& right);

struct Values {
    QString filePath;
    int page = 1;
    int pageCount = 1;
    QDate date;          // invalid: today
    QString dateFormat;  // empty: Qt's text date format
};

// Replaces "&name;", "&fullpath;", "&page;", "&allpage;" and "&date;"
// (case-sensitive) in one pass: the values are HTML-escaped and never
// searched again, so a path holding "&page;" or "<" prints as it is.
QString substitute(const QString& html, const Values& values);

// Replaces each tab outside double quotes by the spaces up to the next
// multiple of tabWidth display columns (one space for a width below 1); a
// tab inside them counts one column. From U+0080 up a character takes two
// columns (a surrogate pair is one character), half-width katakana one.
QString expandTabs(const QString& line, int tabWidth);

}  // namespace PrintTemplate

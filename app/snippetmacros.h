#pragma once

// The placeholders of a snippet, replaced when it is inserted:
// "%D(format)" the date and "%T(format)" the time (QDate/QTime formats; in
// a date "www" becomes the English day name and then "ww" its first three
// letters), "%n" the document's file name and "%f" its full path in double
// quotes. Only the first date token and the first time token are looked
// for; every occurrence of the same token is replaced. A token without ")"
// runs to the end of the text.

#include <QDateTime>
#include <QString>

namespace SnippetMacros {

QString expand(const QString& text, const QDateTime& now, const QString& documentPath);

// "%n" and "%f" in one pass: a file name that itself holds "%n" or "%f" is
// inserted as it is.
QString expandFileMacros(const QString& text, const QString& documentPath);

}  // namespace SnippetMacros

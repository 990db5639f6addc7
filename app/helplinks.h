#pragma once

// The addresses that the help menu opens: the manual in the program folder
// and the prepared report mail to the maintainer.

#include <QString>
#include <QUrl>

namespace Commands {

// programFolder (ending with "/") + "doc/tavrin/index.html" as a file URL.
QUrl manualUrl(const QString& programFolder);

// "mailto:" + address with the subject "%1のバグ報告or要望事項" and the body
// naming the program and its version. The address is taken as one
// recipient: characters that would start a query or a fragment in it are
// encoded, so a setting cannot add headers. An empty address leaves the
// recipient to the user.
QUrl reportMailUrl(const QString& address, const QString& programName, const QString& version);

}  // namespace Commands

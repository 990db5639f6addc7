/*
 * Builds the URLs for the help menu, a local file URL for the manual and a mailto URL with a
 * prepared subject and body.
 */
#include "app/helplinks.h"

namespace Commands {

QUrl manualUrl(const QString& programFolder)
{
    return QUrl::fromLocalFile(programFolder + QStringLiteral("doc/tavrin/index.html"));
}

QUrl reportMailUrl(const QString& address, const QString& programName, const QString& version)
{
    const QString subject = QString::fromUtf8("%1のバグ報告or要望事項").arg(programName);
    // Both values go in with one arg call, so a "%2" inside the program name is not replaced by
    // the version.
    const QString body = QString::fromUtf8("%1 ver %2 を使っています。").arg(programName, version)
        + QString::fromUtf8("\n\n----------------\nお名前：\n\nバグ報告：\n\n要望：\n\n以上");
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(address.trimmed(), QUrl::DecodedMode);
    // Each value percent-encoded whole, so that "&", "=", "+" or "#" in it
    // cannot start another field.
    const QByteArray query =
        "subject=" + QUrl::toPercentEncoding(subject) + "&body=" + QUrl::toPercentEncoding(body);
    url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    return url;
}

}  // namespace Commands

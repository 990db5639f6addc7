/*
 * Asks a replacement opener, or the desktop when none is set, to open a URL and turns the yes or
 * no into a LaunchResult. Only a refusal builds a text: the URL is sorted by kind, which gives the
 * object, the verb and the sort of program to name, and the target follows on its own line. The
 * replacement is one static object for the whole process, so it stays in force until
 * setDesktopOpener is called again.
 */
#include "platform/desktopopen.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

namespace Platform {

namespace {

DesktopOpener& testOpener()
{
    // Built at the first call, so it is ready whatever the order in which other static objects are
    // set up. It starts empty, which openWithDesktop takes as "ask the desktop".
    static DesktopOpener opener;
    return opener;
}

// The program the desktop looks for: what it does with what, and the
// common name of such a program.
struct Opener {
    QString object;
    QString verb;
    QString program;
};

Opener openerFor(const QUrl& url)
{
    const QString browser = QStringLiteral("ブラウザ");
    if (url.isLocalFile()) {
        const QFileInfo file(url.toLocalFile());
        // Asked of the file system, so a folder that no longer exists is described as a file.
        if (file.isDir())
            return {QStringLiteral("フォルダ"), QStringLiteral("開く"), QStringLiteral("ファイルマネージャ")};
        const QString suffix = file.suffix().toLower();
        if (suffix == QLatin1String("html") || suffix == QLatin1String("htm"))
            return {QStringLiteral("HTML ファイル"), QStringLiteral("開く"), browser};
        // Without a program name, missingOpenerText leaves out the part in brackets.
        return {QStringLiteral("このファイル"), QStringLiteral("開く"), QString()};
    }
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return {QStringLiteral("Web ページ"), QStringLiteral("開く"), browser};
    if (scheme == QLatin1String("mailto"))
        return {QStringLiteral("メール"), QStringLiteral("書く"), QStringLiteral("メールソフト")};
    return {QStringLiteral("このアドレス"), QStringLiteral("開く"), QString()};
}

// The file as a path, a mail by its address (none when it has none),
// anything else as an address.
QString targetText(const QUrl& url)
{
    if (url.isLocalFile())
        return QDir::toNativeSeparators(url.toLocalFile());
    // The path of a mailto URL is the recipient alone; a query such as "?subject=" is not shown.
    if (url.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) == 0)
        return url.path();
    return url.toDisplayString();
}

QString missingOpenerText(const DesktopOpenRequest& request)
{
    const Opener opener = openerFor(request.url);
    QString text;
    if (!request.subject.isEmpty())
        text = QStringLiteral("%1を開けませんでした。\n").arg(request.subject);
    // A web address without a subject gives "Web ページを開くプログラム（ブラウザ）が見つかりません。" and then the address.
    text += opener.object + QStringLiteral("を") + opener.verb + QStringLiteral("プログラム");
    if (!opener.program.isEmpty())
        text += QStringLiteral("（%1）").arg(opener.program);
    text += QStringLiteral("が見つかりません。");
    const QString target = targetText(request.url);
    return target.isEmpty() ? text : text + QLatin1Char('\n') + target;
}

}  // namespace

LaunchResult openWithDesktop(const DesktopOpenRequest& request)
{
    const DesktopOpener& opener = testOpener();
    // The test for an empty function matters: calling an empty std::function throws.
    const bool opened = opener ? opener(request.url) : QDesktopServices::openUrl(request.url);
    LaunchResult result;
    if (opened) {
        result.status = LaunchResult::Started;
    } else {
        result.status = LaunchResult::StartFailed;
        result.message = missingOpenerText(request);
    }
    return result;
}

void setDesktopOpener(DesktopOpener opener)
{
    testOpener() = std::move(opener);
}

}  // namespace Platform

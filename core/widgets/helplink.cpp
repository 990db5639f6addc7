/*
 * Sorts a help link's target into a verdict and opens it only if the verdict allows. resolve()
 * checks in a fixed order (scheme, host, existence, folder, file type, execute bits), returns at
 * the first refusal and shows nothing itself. open() passes an allowed URL to the desktop and the
 * outcome to OpenNotice; a refusal is logged and shown with the target after refusalText()'s
 * wording.
 */
#include "core/widgets/helplink.h"

#include "core/settings/settings.h"
#include "core/widgets/opennotice.h"
#include "core/widgets/prompt.h"
#include "platform/desktopopen.h"
#include "platform/programfolder.h"
#include "platform/debuglog.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString runningProgramFolder()
{
    // mekkel keeps its own settings record; the folder is the same.
    const QString folder = Settings::Instance()->appDir;
    return folder.isEmpty() ? Platform::programFolder() : folder;
}

}  // namespace

HelpLink::Result HelpLink::resolve(const QString& target, const QString& programFolder)
{
    Result result;
    const QUrl link(target.trimmed(), QUrl::TolerantMode);
    const QString scheme = link.scheme();

    if (!scheme.isEmpty()) {
        if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && link.isValid()
            && !link.host().isEmpty()) {
            result.verdict = WebAddress;
            result.url = link;
        } else {
            result.verdict = RefusedScheme;
        }
        return result;
    }
    if (!link.host().isEmpty()) {  // "//host/share"
        result.verdict = RefusedOutside;
        return result;
    }

    // Relative to the program folder, as the help files have always written
    // them; a leading "/" does not leave the folder.
    const QString path = QDir::cleanPath(programFolder + '/' + link.path(QUrl::FullyDecoded));
    // Resolves links and "..", so the folder test sees the real place; empty when nothing exists
    // there.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    // Canonical too, so a help folder that is itself a link still matches. Without the closing "/"
    // in programFolder, "/opt/app" would give "/opt/apphelp".
    const QString helpFolder = QFileInfo(programFolder + QStringLiteral("help")).canonicalFilePath();
    if (canonical.isEmpty()) {
        result.verdict = RefusedMissing;
        return result;
    }
    // The added "/" keeps "/opt/app/help2/a.html" from passing as inside "/opt/app/help"; the help
    // folder itself counts as outside too.
    if (helpFolder.isEmpty() || !canonical.startsWith(helpFolder + '/')) {
        result.verdict = RefusedOutside;
        return result;
    }
    const QFileInfo info(canonical);
    if (!info.isFile()) {
        result.verdict = RefusedNotRegular;
        return result;
    }
    if (info.permissions() & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther | QFile::ExeUser)) {
        result.verdict = RefusedExecutable;
        return result;
    }
    result.verdict = HelpDocument;
    result.url = QUrl::fromLocalFile(canonical);
    // The fragment stays out of the file checks: "help/grep.html#mask" is looked up as
    // "help/grep.html" and gets "mask" back here.
    if (link.hasFragment())
        result.url.setFragment(link.fragment(QUrl::FullyDecoded));
    return result;
}

HelpLink::Result HelpLink::open(const QString& target, QWidget* parent)
{
    const Result result = resolve(target, runningProgramFolder());
    const QString title = QStringLiteral("ヘルプ");
    if (result.allowed()) {
        OpenNotice::show(parent, title, Platform::openWithDesktop({result.url, QStringLiteral("ヘルプのリンク")}));
    } else {
        const QString failure = refusalText(result.verdict);
        qCWarning(tavrinLog).noquote() << failure << target;
        Prompt::warning(parent, title, failure + QLatin1Char('\n') + target);
    }
    return result;
}

QString HelpLink::refusalText(Verdict verdict)
{
    switch (verdict) {
    case WebAddress:
    case HelpDocument:
        return QString();
    case RefusedScheme:
        return QStringLiteral("ヘルプのリンクを開きません（http/https 以外のアドレス）:");
    case RefusedOutside:
        return QStringLiteral("ヘルプのリンクを開きません（help フォルダの外）:");
    case RefusedMissing:
        return QStringLiteral("ヘルプのリンク先がありません:");
    case RefusedNotRegular:
        return QStringLiteral("ヘルプのリンク先は通常のファイルではありません:");
    case RefusedExecutable:
        return QStringLiteral("ヘルプのリンク先は実行できるファイルなので開きません:");
    }
    return QString();
}

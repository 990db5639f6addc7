/*
 * Checks the path's text first and the disk only on a hit; words the notice separately.
 */
#include "core/text/unreadablename.h"

#include <QFileInfo>

namespace UnreadableName {

bool lost(const QString& path)
{
    if (!path.contains(QChar(QChar::ReplacementCharacter)))
        return false;
    const QFileInfo info(path);
    // exists() follows links; isSymLink() keeps a dangling link from counting as lost.
    return !info.exists() && !info.isSymLink();
}

QString message(const QString& path)
{
    return QStringLiteral("%1\nファイル名に読み取れない文字 (UTF-8 でないバイト) があるため、このファイルを開けません。\n"
                          "ファイル名を変えてから開いてください。\n")
        .arg(path);
}

}  // namespace UnreadableName

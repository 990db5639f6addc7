#include "search/historyname.h"

#include <QUrl>

QString historyFileName(const QString& name)
{
    // "." and "~" are encoded too, so ".." never survives.
    return QString::fromLatin1(QUrl::toPercentEncoding(name, QByteArray("-_"), QByteArray(".~")));
}

#include "core/editor/findregexp.h"

QString MakeFindPattern(const QString& keyword, bool wholeWord, bool regularExpression)
{
    QString pattern = keyword;
    if (regularExpression)
        pattern.replace(QLatin1String("|"), QLatin1String("\\|"));
    else
        pattern = QRegExp::escape(pattern);
    if (wholeWord)
        pattern = QLatin1String("\\b") + pattern + QLatin1String("\\b");
    return pattern;
}

QRegExp MakeFindRegExp(const QString& keyword, bool ignoreCase, bool wholeWord, bool regularExpression)
{
    if (keyword.isEmpty())
        return QRegExp(QString(), Qt::CaseSensitive, QRegExp::RegExp);
    return QRegExp(MakeFindPattern(keyword, wholeWord, regularExpression),
        ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive, QRegExp::RegExp);
}

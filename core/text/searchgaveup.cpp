#include "core/text/searchgaveup.h"

namespace SearchGaveUp {

namespace {

QString said(const QString& stopped)
{
    return QStringLiteral("検索式の照合が複雑になりすぎたため、%1を中止しました。式を簡単にしてやり直してください。")
        .arg(stopped);
}

}  // namespace

QString message(const QString& work)
{
    return said(work);
}

QString message(const QString& work, int line)
{
    return said(QStringLiteral("%1行目で%2").arg(line).arg(work));
}

}  // namespace SearchGaveUp

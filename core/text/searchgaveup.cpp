/*
 * Fills a fixed Japanese sentence with the work that was stopped, prefixed by its line when given,
 * and turns the match's searchedFrom position into that line number.
 */
#include "core/text/searchgaveup.h"

#include "core/text/findpattern.h"

#include <QTextBlock>
#include <QTextDocument>

namespace SearchGaveUp {

namespace {

QString said(const QString& stopped)
{
    return QStringLiteral("検索式の照合が複雑になりすぎたため、%1を中止しました。式を簡単にしてやり直してください。")
        .arg(stopped);
}

}  // namespace

int line(const QTextDocument* document, const FindMatch& gaveUp)
{
    // blockNumber() counts from 0, so a position in the first block gives 1.
    return document->findBlock(gaveUp.searchedFrom).blockNumber() + 1;
}

QString message(const QString& work)
{
    return said(work);
}

QString message(const QString& work, int line)
{
    return said(QStringLiteral("%1行目で%2").arg(line).arg(work));
}

}  // namespace SearchGaveUp

/*
 * Counts holds and gathers failures, then words them as one message: when Release() returns true,
 * the caller passes the list from Take() to Message().
 */
#include "app/openfailures.h"

bool OpenFailures::Release()
{
    // A surplus call leaves the count at 0; a negative count would keep Due() false.
    if (m_holds > 0)
        --m_holds;
    return Due();
}

QList<OpenFailures::Failure> OpenFailures::Take()
{
    QList<Failure> taken;
    taken.swap(m_failures);
    return taken;
}

QString OpenFailures::Reason(FileLoadResult::Status status)
{
    switch (status) {
    case FileLoadResult::Missing:
        return QStringLiteral("見つかりません");
    case FileLoadResult::UnreadableName:
        return QStringLiteral("ファイル名に読み取れない文字があります");
    case FileLoadResult::TooLarge:
        return QStringLiteral("ファイルサイズが上限を超えています");
    case FileLoadResult::LineTooLong:
        return QStringLiteral("1行の長さが上限を超えています");
    case FileLoadResult::NotRegular:
        return QStringLiteral("通常のファイルではありません");
    default:
        return QStringLiteral("読み込めません");
    }
}

QString OpenFailures::Message(const QList<Failure>& failures)
{
    if (failures.size() == 1)
        return failures.first().message;
    QString text = QStringLiteral("次の %1 個のファイルを開けませんでした。\n\n").arg(failures.size());
    // With 25 failures, 20 are named and the last line counts 5.
    const int named = qMin(int(failures.size()), NamedFiles);
    // The two-argument arg() fills both markers in one pass, so a "%2" inside a path stays as it
    // is.
    for (int i = 0; i < named; ++i)
        text += QStringLiteral("%1 (%2)\n").arg(failures.at(i).path, Reason(failures.at(i).status));
    if (failures.size() > named)
        text += QStringLiteral("ほか %1 件\n").arg(failures.size() - named);
    return text;
}

/*
 * Narrows a history to what is typed and puts new entries at its head; both functions leave the
 * list they are given unchanged.
 */
#include "search/historyfilter.h"

QVector<int> filterHistory(const QStringList& history, const QString& text, int cursor, const HistoryFilter& filter)
{
    QVector<int> rows;
    if (cursor <= 0) {
        rows.reserve(history.size());
        for (int i = 0; i < history.size(); ++i)
            rows.append(i);
        return rows;
    }
    // With "main.cpp" and the cursor at 3 the key is "mai"; the text right of the cursor plays no
    // part.
    const QString key = text.left(cursor);
    const Qt::CaseSensitivity cs = filter.ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (int i = 0; i < history.size(); ++i) {
        const QString& entry = history.at(i);
        const bool match = filter.contains ? entry.contains(key, cs)
                                           : entry.size() >= key.size() && entry.startsWith(key, cs);
        if (match)
            rows.append(i);
    }
    return rows;
}

QStringList learnHistory(const QStringList& history, const QString& text, int max)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return history;
    // Starting with the new entry moves a known one up: learning "c" into a, b, c gives c, a, b.
    // The comparison heeds case, so "Foo" and "foo" both stay.
    QStringList out{t};
    for (const QString& entry : history) {
        if (out.size() >= max)
            break;
        const QString e = entry.trimmed();
        if (!e.isEmpty() && !out.contains(e))
            out.append(e);
    }
    return out;
}

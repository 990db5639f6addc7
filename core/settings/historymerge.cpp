/*
 * Starts from this process's entries and appends those of the file whose identity is not yet in
 * one set, filled first from mine and seen.
 */
#include "core/settings/historymerge.h"

#include <QSet>

#include <algorithm>

namespace HistoryMerge {
namespace {

QStringList reversed(QStringList list)
{
    std::reverse(list.begin(), list.end());
    return list;
}

}  // namespace

QStringList merge(const Request& request)
{
    const bool newestLast = request.order == Order::NewestLast;
    const auto identity = [&request](const QString& entry) {
        return request.identity ? request.identity(entry) : entry;
    };
    QSet<QString> known;
    for (const QString& entry : request.mine)
        known.insert(identity(entry));
    for (const QString& entry : request.seen)
        known.insert(identity(entry));

    // Worked newest first; a list kept oldest first is turned round.
    QStringList result = newestLast ? reversed(request.mine) : request.mine;
    // Turned as well, so that the limit cuts off the file's oldest entries, not its newest.
    const QStringList onFile = newestLast ? reversed(request.onFile) : request.onFile;
    // NewestFirst, limit 3, mine [a], seen [a, b], onFile [b, c, c, d, e]: b and the second c are
    // known, giving [a, c, d].
    for (const QString& entry : onFile) {
        if (result.size() >= request.limit)
            break;
        const QString id = identity(entry);
        // Nothing that a reader would skip comes in.
        if (id.isEmpty() || known.contains(id))
            continue;
        known.insert(id);
        result.append(entry);
    }
    return newestLast ? reversed(result) : result;
}

}  // namespace HistoryMerge

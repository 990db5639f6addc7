#pragma once

// The one rule for a history list written at close: the list goes into what
// the file holds then, so that the entries another process (a second
// editor, mekkel) stored meanwhile stay. This process's entries come first,
// in its order; the file's entries this process never saw follow, as long
// as the list has room. An entry this process read (or wrote) and no longer
// holds was removed or pushed out here: it stays out.

#include <QString>
#include <QStringList>

#include <functional>

namespace HistoryMerge {

enum class Order {
    NewestFirst,  // new entries go to the front, the oldest leave at the end
    NewestLast,   // new entries go to the end, the oldest leave at the front
};

struct Request {
    QStringList mine;    // this process's list now
    QStringList seen;    // the list as this process last read or wrote it
    QStringList onFile;  // what the file holds now
    // Entries of others are added while the list holds fewer; this
    // process's own entries are all kept.
    int limit = 0;
    Order order = Order::NewestFirst;
    // What makes two entries the same entry (a keyword without its options,
    // a file without its place); empty: the whole text.
    std::function<QString(const QString&)> identity;
};

QStringList merge(const Request& request);

}  // namespace HistoryMerge

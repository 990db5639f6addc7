/*
 * Turns the spool's asynchronous search into a blocking call: a local event loop runs until
 * searchFinished arrives, while a timer keeps emptying the result buffer so that the workers can
 * go on.
 */
#include "search/grep/spoolsearch.h"

#include "search/grep/signalspool.h"

#include <QEventLoop>
#include <QMetaObject>
#include <QTimer>

namespace {
// Often enough that the workers hardly wait on a full buffer, seldom enough
// that the reader takes no core from them.
constexpr int TakeIntervalMs = 10;
}  // namespace

SpoolSearchResult runSpoolSearch(SignalSpool* spool, const SpoolSearchRequest& request)
{
    SpoolSearchResult result;
    QEventLoop loop;
    QTimer taker;
    taker.setInterval(TakeIntervalMs);
    QObject::connect(&taker, &QTimer::timeout, &loop,
                     [&] { spool->takeResultLines(&result.lines, 0); });
    // Connected before the search is queued, so its end cannot be missed. With loop as context
    // both lambdas run on the calling thread, and result needs no lock.
    const auto finished = QObject::connect(spool, &SignalSpool::searchFinished, &loop,
                                           [&](bool aborted) {
                                               result.aborted = aborted;
                                               loop.quit();
                                           });
    QMetaObject::invokeMethod(spool, "search", Qt::QueuedConnection,
                              Q_ARG(QStringList, request.paths), Q_ARG(QString, request.mask),
                              Q_ARG(QString, request.keyword), Q_ARG(bool, request.ignoreCase),
                              Q_ARG(bool, request.word), Q_ARG(bool, request.regexp));
    taker.start();
    loop.exec();
    QObject::disconnect(finished);
    // Fetches the lines buffered since the last timer tick; after an abort they are removed
    // without reaching result.
    spool->takeResultLines(&result.lines, 0);
    return result;
}

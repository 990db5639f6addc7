#pragma once

// A runnable whose work is whatever is connected (directly) to its start()
// signal. A replicating task starts itself once more on its pool at the
// beginning of every run, so it spreads over every free thread of the pool.
// Start it once with QThreadPool::start; it deletes itself after its last
// run has returned, which emits destroyed().

#include <QAtomicInt>
#include <QObject>
#include <QRunnable>

class QThreadPool;

class ThreadPoolTask : public QObject, public QRunnable
{
    Q_OBJECT
public:
    ThreadPoolTask(QThreadPool* pool, bool replicate);
    void run() override;

signals:
    void start();

private:
    QThreadPool* m_pool;
    bool m_replicate;
    QAtomicInt m_runs{1};   // the first run, started by the owner
};

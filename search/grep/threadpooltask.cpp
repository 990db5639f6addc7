#include "search/grep/threadpooltask.h"

#include <QThreadPool>

ThreadPoolTask::ThreadPoolTask(QThreadPool* pool, bool replicate)
    : m_pool(pool)
    , m_replicate(replicate)
{
    // The pool's own deletion does not count concurrent runs of one
    // runnable; the task counts them and deletes itself.
    setAutoDelete(false);
}

void ThreadPoolTask::run()
{
    if (m_replicate) {
        m_runs.ref();
        if (!m_pool->tryStart(this))
            m_runs.deref();
    }
    emit start();
    if (!m_runs.deref())
        delete this;
}

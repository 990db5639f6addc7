#include "search/greplogwriter.h"

#include <QThread>

#include <memory>

GrepLogWriter::GrepLogWriter(QObject* parent)
    : QObject(parent)
{
}

GrepLogWriter::~GrepLogWriter()
{
    waitForAll();
    // Their finished() is not delivered to this object any more.
    qDeleteAll(m_running);
}

void GrepLogWriter::start(const QString& folder, const QDateTime& time, const GrepLogRecord& record)
{
    auto path = std::make_shared<QString>();
    QThread* thread = QThread::create([folder, time, record, path] {
        *path = GrepLog::writeNew(folder, time, record);
    });
    // Queued to this object's thread; not delivered once this object is gone.
    connect(thread, &QThread::finished, this, [this, thread, path] {
        m_running.removeOne(thread);
        thread->deleteLater();
        emit written(*path);
    });
    m_running.append(thread);
    thread->start();
}

void GrepLogWriter::waitForAll()
{
    for (QThread* thread : qAsConst(m_running))
        thread->wait();
}

#pragma once

// Writes grep logs on threads of their own: a large result takes a while
// to encode and write, and the window must not wait for it. Each log is
// written from a copy of its record; written() comes on the writer's
// owner's thread. Destroying the writer waits for the logs still being
// written, so that none is left half-written.

#include "search/greplog.h"

#include <QObject>
#include <QVector>

class QThread;

class GrepLogWriter : public QObject
{
    Q_OBJECT

public:
    explicit GrepLogWriter(QObject* parent = nullptr);
    ~GrepLogWriter() override;

    // Writes a new log in folder for a search that finished at time
    // (GrepLog::writeNew).
    void start(const QString& folder, const QDateTime& time, const GrepLogRecord& record);
    // Waits until every log started has been written.
    void waitForAll();

signals:
    // The path written, or an empty text when the log could not be written.
    void written(const QString& path);

private:
    QVector<QThread*> m_running;
};

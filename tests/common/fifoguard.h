#pragma once

// A FIFO made in place of a file that a reader must refuse. Should the code
// under test open it and wait for a writer after all, the guard becomes that
// writer after a second, hands it `text` and ends the wait, so that the test
// fails (finish() returns true) instead of hanging.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class FifoGuard
{
public:
    explicit FifoGuard(const QString& path, const QByteArray& text = QByteArray("x"))
        : m_name(QFile::encodeName(path))
        , m_made(::mkfifo(m_name.constData(), 0600) == 0)
    {
        if (m_made)
            m_thread = std::thread([this, text] { watch(text); });
    }
    ~FifoGuard() { finish(); }

    FifoGuard(const FifoGuard&) = delete;
    FifoGuard& operator=(const FifoGuard&) = delete;

    bool made() const { return m_made; }

    // Stops watching; true when a reader waited on the FIFO.
    bool finish()
    {
        m_done = true;
        if (m_thread.joinable())
            m_thread.join();
        return m_unblocked;
    }

private:
    void watch(const QByteArray& text)
    {
        using namespace std::chrono;
        const auto start = steady_clock::now();
        while (!m_done) {
            std::this_thread::sleep_for(milliseconds(20));
            // A reader that only looks at the FIFO holds it for a moment;
            // one that still holds it after a second waits for a writer.
            if (steady_clock::now() - start < seconds(1))
                continue;
            // Succeeds only while a reader has the FIFO open.
            const int fd = ::open(m_name.constData(), O_WRONLY | O_NONBLOCK);
            if (fd < 0)
                continue;
            m_unblocked = true;
            (void)!::write(fd, text.constData(), size_t(text.size()));
            ::close(fd);
        }
    }

    const QByteArray m_name;
    const bool m_made;
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_unblocked{false};
    std::thread m_thread;
};

#pragma once

// Answers for the desktop's opener, so that a test neither starts a
// program nor depends on which programs the machine has: it records each
// file or address handed over and says whether a program took it. And what
// a failed open tells: a warning box and the same text in the log.

#include "core/widgets/prompt.h"
#include "platform/desktopopen.h"

#include <QList>
#include <QStringList>
#include <QUrl>
#include <QtTest>

class DesktopOpenerStub
{
public:
    explicit DesktopOpenerStub(bool opens)
        : m_opens(opens)
    {
        Platform::setDesktopOpener([this](const QUrl& url) {
            urls.append(url);
            return m_opens;
        });
    }
    ~DesktopOpenerStub() { Platform::setDesktopOpener(nullptr); }

    QList<QUrl> urls;

private:
    bool m_opens;
};

// Expects the log line of a failed open that tells told; nothing when told
// is empty.
inline void expectOpenFailureLog(const QString& told)
{
    if (!told.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, qPrintable(QString(told).replace(QLatin1Char('\n'), QLatin1Char(' '))));
}

// The texts of the warning boxes among messages.
inline QStringList warningsOf(const QList<Prompt::Message>& messages)
{
    QStringList texts;
    for (const Prompt::Message& message : messages) {
        if (message.kind == Prompt::Warning)
            texts << message.text;
    }
    return texts;
}

// What a test expects to be told: told, or nothing when it is empty.
inline QStringList toldOnce(const QString& told)
{
    return told.isEmpty() ? QStringList() : QStringList{told};
}

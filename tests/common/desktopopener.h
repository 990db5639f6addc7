#pragma once

// Answers for the desktop's opener, so that a test neither starts a
// program nor depends on which programs the machine has: it records each
// file or address handed over and says whether a program took it.

#include "platform/desktopopen.h"

#include <QList>
#include <QUrl>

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

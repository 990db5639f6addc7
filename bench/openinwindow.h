#pragma once

// Opens a file in a new tab of a main window, as the open command does, and
// waits until the tab holds its text: the window commands of the bench start
// from what a user has after opening a file.

#include "app/mainwin.h"
#include "bench/eventwait.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTextStream>

// False when the window refused the file (it said why in a message, which
// nobody answers here) or no tab came within ten minutes; ms (when given) is
// the time from the request until the tab was filled.
inline bool OpenInWindow(MainWin* window, const QString& path, qint64* ms = nullptr)
{
    const int tabsBefore = window->GetTabCount();
    QElapsedTimer clock;
    clock.start();
    window->OpenFileInNewTab(path, 1, 1, false);
    // Every load ends, filled or refused.
    WaitUntil([window] { return window->IsLoadFinished(); }, 600000);
    if (ms)
        *ms = clock.elapsed();
    return window->GetTabCount() == tabsBefore + 1;
}

// A shown main window with path open in a new tab, or nothing (said on
// standard error); ms as for OpenInWindow.
inline MainWin* WindowWithFile(const QString& path, qint64* ms = nullptr)
{
    auto* window = new MainWin;
    window->resize(1000, 700);
    window->show();
    QApplication::processEvents();
    if (!OpenInWindow(window, path, ms)) {
        QTextStream(stderr) << path << ": cannot be opened\n";
        delete window;
        return nullptr;
    }
    return window;
}

/*
 * Keeps one process-wide list of main windows and answers searches over their tabs by walking
 * windows in list order, then tabs by index. Add and Remove change the list, and the list does not
 * own the windows, so a window must be removed before its pointer goes stale. The searches loop
 * over the live list itself, so nothing they call may add or remove a window.
 */
#include "app/windowlist.h"

#include "app/mainwin.h"
#include "core/widgets/tabpage.h"
#include "core/editor/textedit.h"
#include "core/widgets/plaintext.h"
#include "core/widgets/tabwidget.h"
#include "platform/windowfocus.h"

#include <QFileInfo>
#include <QPointer>

namespace {

QList<MainWin*>& windows()
{
    static QList<MainWin*> list;
    return list;
}

}  // namespace

namespace WindowList {

QList<MainWin*> Windows()
{
    // Returns a copy, so a caller may close windows while looping over it.
    return windows();
}

void Add(MainWin* window)
{
    if (window && !windows().contains(window))
        windows().append(window);
}

void Remove(MainWin* window)
{
    windows().removeAll(window);
}

bool FindFile(const QString& path, MainWin** window, TabPage** page)
{
    // An unnamed document has an empty file name, so an empty path would otherwise match the first
    // such tab.
    if (path.isEmpty())
        return false;
    for (MainWin* w : windows()) {
        for (int i = 0; i < w->GetTabCount(); ++i) {
            TabPage* p = w->GetTabPage(i);
            if (p && p->MainEditor()->GetFileName() == path) {
                // The outputs are written only on a hit; after false they keep the caller's
                // values.
                if (window)
                    *window = w;
                if (page)
                    *page = p;
                return true;
            }
        }
    }
    return false;
}

bool FindPage(TabPage* page, MainWin** window)
{
    for (MainWin* w : windows()) {
        if (w->IndexOfPage(page) >= 0) {
            if (window)
                *window = w;
            return true;
        }
    }
    return false;
}

bool ActivateOpenFile(const QString& path, int line, int column)
{
    MainWin* window = nullptr;
    TabPage* page = nullptr;
    if (!FindFile(path, &window, &page))
        return false;
    window->SetCurrentTabPage(page);
    Platform::forceForegroundWindow(window);
    if (line > 0)
        page->MainEditor()->JumpLineColumn(line, column);
    return true;
}

bool MarkSameNameTabs(const QString& fileName, const QString& path)
{
    bool found = false;
    for (MainWin* w : windows()) {
        for (int i = 0; i < w->GetTabCount(); ++i) {
            const QString other = w->GetTabPage(i)->MainEditor()->GetFileName();
            if (other.isEmpty() || other == path)
                continue;
            const QFileInfo info(other);
            if (info.fileName() != fileName)
                continue;
            // The whole folder name: two folders may differ only after a dot.
            const QString folder = QFileInfo(info.path()).fileName();
            // Setting the text replaces all of it, so a leading U+FF0A is carried over. For
            // /a/src.v1/x.txt the tab reads "src.v1/x.txt", with the mark in front if it had one.
            const QString mark = w->GetTabWidget()->tabText(i).startsWith(QChar(0xFF0A)) ? QString(QChar(0xFF0A)) : QString();
            w->GetTabWidget()->setTabText(i, mark + PlainText::actionText(folder + QLatin1Char('/') + fileName));
            found = true;
        }
    }
    return found;
}

}  // namespace WindowList

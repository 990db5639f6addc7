// Tabs moving between windows (dragged onto another window, or out of every
// window into a new one) and files dropped onto a window.
//
// A moved tab keeps its page, its editors and their document; what changes
// is the window they report to: the editor's signal connections, its
// window link and its key table. Nothing of a moved tab may keep naming
// the window it came from, which is deleted once it closes.

#include "app/mainwin.h"

#include "app/windowlist.h"
#include "core/widgets/tabbar.h"
#include "core/widgets/tabpage.h"
#include "core/widgets/tabwidget.h"
#include "core/editor/textedit.h"
#include "platform/windowfocus.h"

#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

namespace {

// The window of this process that a tab-drag id names; null when none
// does (an id of another editor process never names one).
MainWin* windowOfDragId(quint64 id)
{
    for (MainWin* window : WindowList::Windows()) {
        if (window->WindowId() == id)
            return window;
    }
    return nullptr;
}

}  // namespace

void MainWin::MoveTabFrom(MainWin* source, int index, int targetIndex)
{
    TabWidget* from = source->GetTabWidget();
    TabPage* page = source->GetTabPage(index);
    const QString text = from->tabText(index);
    const QString toolTip = from->tabToolTip(index);
    // The read-only mark goes along with the tab.
    const QIcon icon = from->tabIcon(index);
    TextEdit* editor = page->MainEditor();
    // Column mode belongs to the window's function keys.
    if (editor->IsColsMode())
        editor->SetColsMode(false);

    from->RemoveTab(index);
    TabWidget* to = GetTabWidget();
    const int at = to->insertTab(targetIndex, page, icon, text);
    to->setTabToolTip(at, toolTip);
    to->setCurrentIndex(at);

    // Both views report to the window they are in: nothing may keep naming
    // the source window, which is deleted once it closes.
    disconnect(editor, nullptr, source, nullptr);
    ConnectEditor(editor);
    if (page->IsSplit()) {
        TextEdit* second = page->SplitOrMainEditor();
        disconnect(second, nullptr, source, nullptr);
        ConnectEditor(second);
    }

    CreateFunctionKeyBar();
    UpdatePageText(page);
    EnableActions(true);
    if (source->GetTabCount() > 0)
        source->EnableActions(true);
}

void MainWin::DetachTab()
{
    TabBar* bar = GetTabWidget()->GetTabBar();
    const int index = GetCurrentTab();
    if (index < 0 || GetTabCount() == 1) {
        bar->FakeMouseMove();
        return;
    }
    bar->FakeMouseRelease();

    // An ordinary window of the process: it joins the window list as it is
    // built and closes like any other.
    auto* target = new MainWin;
    target->show();
    target->MoveTabFrom(this, index, 0);
    // The tab the bar chose after the removal: not the last one.
    const int current = GetCurrentTab();
    if (current > 0 && current == GetTabCount() - 1)
        SetCurrentTab(current - 1);

    target->move(QCursor::pos());
    Platform::forceForegroundWindow(target);
}

bool MainWin::DropTab(const QString& text)
{
    TabBar* bar = GetTabWidget()->GetTabBar();
    quint64 id = 0;
    int index = -1;
    MainWin* source = nullptr;
    if (TabBar::ParseTabDragData(text.toUtf8(), id, index))
        source = windowOfDragId(id);
    // A tab dropped back onto its own window stays where it is.
    if (!source || source == this || !source->GetTabPage(index)) {
        bar->FakeMouseMove();
        return false;
    }
    source->GetTabWidget()->GetTabBar()->FakeMouseRelease();

    const int current = GetCurrentTab();
    MoveTabFrom(source, index, current < 0 ? 0 : current + 1);
    Platform::forceForegroundWindow(this);

    // After the drop has finished: the source's drag is still running.
    if (source->GetTabCount() == 0)
        QTimer::singleShot(0, source, &QWidget::close);
    return true;
}

void MainWin::dragEnterEvent(QDragEnterEvent* event)
{
    const QMimeData* mime = event->mimeData();
    if (mime->hasUrls()) {
        event->acceptProposedAction();
        return;
    }
    quint64 id = 0;
    int index = -1;
    if (mime->hasFormat(QLatin1String(TabBar::MimeType))
        && TabBar::ParseTabDragData(mime->data(QLatin1String(TabBar::MimeType)), id, index) && windowOfDragId(id)) {
        event->acceptProposedAction();
        return;
    }
    event->ignore();
}

void MainWin::dropEvent(QDropEvent* event)
{
    const QMimeData* mime = event->mimeData();
    if (mime->hasFormat(QLatin1String(TabBar::MimeType))) {
        const QByteArray data = mime->data(QLatin1String(TabBar::MimeType));
        quint64 id = 0;
        int index = -1;
        if (!TabBar::ParseTabDragData(data, id, index) || !windowOfDragId(id)) {
            // Not a tab of this process: refused, so its own window keeps it.
            GetTabWidget()->GetTabBar()->FakeMouseMove();
            event->setDropAction(Qt::IgnoreAction);
            event->ignore();
            return;
        }
        DropTab(QString::fromUtf8(data));
        event->acceptProposedAction();
        return;
    }
    for (const QUrl& url : mime->urls()) {
        // A web address or other non-file address opens nothing.
        const QString path = url.adjusted(QUrl::NormalizePathSegments).toLocalFile();
        if (!path.isEmpty())
            OpenPath(path);
    }
    event->acceptProposedAction();
}

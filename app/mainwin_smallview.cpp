// The small view of the current tab.

#include "app/mainwin.h"

#include "core/widgets/tabpage.h"

void MainWin::smallviewVisible()
{
    TabPage* page = GetCurrentTabPage();
    if (!page)
        return;
    // The split editor holds the place beside the editor; the command is
    // disabled on a split tab, and a key macro or script that still asks
    // is told why nothing happens.
    if (!page->smallviewVisible())
        ShowStatusMessage(QStringLiteral("表示を２重化している間は縮小ビューを表示できません"), 5000);
}

// Commands that reach beyond the current document: the menu of Auto Grep
// hits, the header file of a source file and the hand-off of two texts to
// the compare program.

#include "app/mainwin.h"

#include "app/grephits.h"
#include "app/sourcejump.h"
#include "app/windowlist.h"
#include "core/settings/parainifile.h"
#include "core/widgets/prompt.h"
#include "core/settings/settings.h"
#include "core/widgets/plaintext.h"
#include "core/widgets/tabpage.h"
#include "core/editor/textedit.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QMenu>
#include <QStatusBar>

// Leads from the current text to other files: a grep hit, a header, or a second text for
// comparison. Grep entries stay plain strings until JumpToGrepHit parses one, whether it comes
// straight from a single result or through a menu action and SearchJump. PopupGrepResultMenu
// returns -1 for no hits, 0 when it jumped to the only one, and otherwise the number of entries
// offered. The comparison hands over two file names with start lines, taken from the two views of
// a split tab or from two neighbouring tabs.
int MainWin::PopupGrepResultMenu(const QString& resultText, int grepMode)
{
    const QStringList entries = GrepHits::entries(resultText, grepMode == 1);
    if (entries.isEmpty()) {
        statusBar()->showMessage(QStringLiteral("見つかりませんでした"));
        QApplication::beep();
        return -1;
    }
    if (entries.size() == 1) {
        JumpToGrepHit(entries.first());
        return 0;
    }
    QMenu menu(this);
    menu.setFont(Settings::Instance()->font_inp);
    for (const QString& entry : entries) {
        QAction* action = menu.addAction(PlainText::actionText(entry));
        // The label is reworked for display, so the entry itself travels as the action's data;
        // SearchJump needs it unaltered for parsing.
        action->setData(entry);
        connect(action, &QAction::triggered, this, &MainWin::SearchJump);
    }
    // The menu is a local object and is destroyed on return, so the choice has to arrive during
    // this call.
    ShowMenuAtCursor(&menu);
    return entries.size();
}

void MainWin::SearchJump()
{
    if (const auto* action = qobject_cast<QAction*>(sender()))
        JumpToGrepHit(action->data().toString());
}

void MainWin::JumpToGrepHit(const QString& entry)
{
    const GrepHits::Hit hit = GrepHits::parseEntry(entry);
    // A file that is already open is activated at the hit and not loaded a second time. An entry
    // without a path loads nothing, and the nullopt leaves the encoding unspecified.
    if (!WindowList::ActivateOpenFile(hit.path, hit.line, hit.column) && !hit.path.isEmpty())
        LoadFile(OpenRequest{hit.path, std::nullopt, hit.line, hit.column, false});
    if (TextEdit* editor = GetCurrentTextEdit())
        editor->setFocus(Qt::OtherFocusReason);
}

void MainWin::SlotOpenHeaderFile()
{
    const TextEdit* editor = GetCurrentTextEdit();
    if (!editor)
        return;
    const QString header = SourceJump::headerFileFor(editor->GetFileName());
    // If no header name is found or the file does not exist, the command ends without a message.
    if (!header.isEmpty() && QFileInfo::exists(header))
        OpenPath(header);
}

void MainWin::CompareTextEdit()
{
    TabPage* page = GetCurrentTabPage();
    TextEdit* current = GetCurrentTextEdit();
    if (!page || !current)
        return;
    QString fname1;
    QString fname2;
    int line1 = 1;
    int line2 = 1;
    if (page->IsSplit()) {
        // Each file begins at its view's cursor line, so both sides start
        // at their first line.
        TextEdit* other = current == page->MainEditor() ? page->SplitOrMainEditor() : page->MainEditor();
        const QString base = SaveSplitText(current, other);
        // An empty base means that writing failed; SaveSplitText has already shown the reason.
        if (base.isEmpty())
            return;
        fname1 = base + QStringLiteral(".1");
        fname2 = base + QStringLiteral(".2");
    } else {
        // The next tab, without making it current.
        const TextEdit* next = GetTabPage((GetCurrentTab() + 1) % GetTabCount())->MainEditor();
        // The next tab wraps round at the end: with three tabs and the last one current, (2 + 1) %
        // 3 gives tab 0. Files are passed by name here, so both tabs need one.
        fname1 = current->GetFileName();
        fname2 = next->GetFileName();
        if (fname1.isEmpty() || fname2.isEmpty()) {
            Prompt::warning(this, QStringLiteral("２つのテキストを比較"),
                QStringLiteral("ファイル名のないタブは比較できません。\n先に保存してください。"));
            return;
        }
        line1 = current->GetLineColumn().line;
        line2 = next->GetLineColumn().line;
    }
    // This has to come before the start: the program is started by name alone, so the files and
    // lines must already be written for it.
    const ParaIniFile::Result written = ParaIniFile::writeCompare(fname1, fname2, line1, line2);
    if (!written.ok) {
        Prompt::critical(this, QStringLiteral("２つのテキストを比較"), written.message);
        return;
    }
    const ParaIniFile::Result started = ParaIniFile::start(QStringLiteral("mekkel"));
    if (!started.ok) {
        Prompt::warning(this, QStringLiteral("２つのテキストを比較"),
            QStringLiteral("比較プログラム mekkel を起動できません。\n%1").arg(started.message));
    }
}

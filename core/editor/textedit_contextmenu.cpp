// The context menu and the web search of the selected text.

#include "core/editor/textedit.h"

#include "core/editor/editormenu.h"
#include "core/settings/settings.h"
#include "core/editor/websearch.h"
#include "core/widgets/opennotice.h"
#include "platform/desktopopen.h"

#include <QContextMenuEvent>
#include <QIcon>
#include <QMenu>

// Builds the editor's context menu and runs the web search of the selected text. A right click
// makes a new menu from the entries of EditorMenu, which are given the read-only and lock states
// of that moment, and each command entry is connected to a slot of the editor. The search slot
// turns the selection into an address, checks it and hands it to the desktop. The caller of
// BuildContextMenu deletes the menu.
QMenu* TextEdit::BuildContextMenu()
{
    QMenu* menu = new QMenu(this);
    const auto entries = EditorMenu::Entries(
        isReadOnly(), IsEditLocked(), [this](const QString& command) { return CachedShortcut(command); });
    for (const EditorMenu::Entry& entry : entries) {
        if (entry.command == EditorMenu::Command::Separator) {
            menu->addSeparator();
            continue;
        }
        QAction* action = entry.icon.isEmpty() ? menu->addAction(entry.text)
                                               : menu->addAction(QIcon(entry.icon), entry.text);
        action->setEnabled(entry.enabled);
        switch (entry.command) {
        case EditorMenu::Command::Copy:
            connect(action, &QAction::triggered, this, &TextEdit::Copy);
            break;
        case EditorMenu::Command::Cut:
            connect(action, &QAction::triggered, this, &TextEdit::Cut);
            break;
        case EditorMenu::Command::Paste:
            connect(action, &QAction::triggered, this, &TextEdit::Paste);
            break;
        case EditorMenu::Command::SelectAll:
            connect(action, &QAction::triggered, this, &QPlainTextEdit::selectAll);
            break;
        case EditorMenu::Command::SelectPaste:
            connect(action, &QAction::triggered, this, &TextEdit::SelectPaste);
            break;
        case EditorMenu::Command::WebSearch:
            connect(action, &QAction::triggered, this, &TextEdit::searchGoogle);
            break;
        // Separators leave the loop body above, so this case just completes the switch.
        case EditorMenu::Command::Separator:
            break;
        }
    }
    return menu;
}

void TextEdit::contextMenuEvent(QContextMenuEvent* event)
{
    // Column mode keeps the mouse away. A right click reaches this through
    // the text area, around the editor's own event filter.
    if (colsModeOn)
        return;
    QMenu* menu = BuildContextMenu();
    // exec returns once the menu has closed, and a chosen action has run its slot by then. Without
    // the delete, menus would pile up as children of the editor.
    menu->exec(event->globalPos());
    delete menu;
}

void TextEdit::searchGoogle()
{
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        return;
    // ClipboardText gives line feeds where a selection over several lines holds paragraph
    // separators.
    const QUrl url = WebSearch::BuildUrl(Settings::Instance()->websearch, ClipboardText(cursor));
    if (!url.isValid()) {
        ShowWindowMessage(QStringLiteral("検索アドレスの設定 \"websearch\" が正しくありません"), 5000);
        return;
    }
    OpenNotice::show(this, QStringLiteral("tavrin"), Platform::openWithDesktop({url, QStringLiteral("検索ページ")}));
}

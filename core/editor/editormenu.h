#pragma once

// The entries of the editor's context menu, in menu order.

#include <QString>
#include <QVector>

#include <functional>

namespace EditorMenu {

enum class Command { Copy, Cut, Paste, SelectAll, SelectPaste, WebSearch, Separator };

struct Entry {
    Command command;
    QString icon;  // resource path; empty for none
    QString text;  // with the cached shortcut after a tab, where there is one
    bool enabled;
};

// An edit-locked editor leaves out the entries that change text; a
// read-only one shows them disabled, so that copying, selecting and the
// web search stay at hand. shortcut gives the cached shortcut text of a
// command name ("copyAct").
QVector<Entry> Entries(bool readOnly, bool editLock, const std::function<QString(const QString&)>& shortcut);

}  // namespace EditorMenu

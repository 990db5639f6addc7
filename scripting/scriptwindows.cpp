/*
 * Finds a tab by its file or document with one shared search over windows and their tabs, and
 * brings a found tab to the front.
 */
#include "scripting/scriptwindows.h"

#include "core/editor/textedit.h"
#include "platform/windowfocus.h"
#include "scripting/scripthost.h"

#include <QMainWindow>

namespace ScriptWindows {

namespace {

template <typename Match>
Tab findTab(const QList<ScriptHost*>& windows, Match matches)
{
    for (ScriptHost* host : windows) {
        for (int i = 0; i < host->ScriptTabCount(); ++i) {
            const TextEdit* editor = host->ScriptTabEditor(i);
            // Tabs without an editor are skipped, so the match functions may use the pointer
            // unchecked.
            if (editor && matches(editor))
                return Tab{host, i};
        }
    }
    return Tab();
}

}  // namespace

// A Tab is a position, not a handle: once tabs move or close, the same index may name another one,
// so look it up afresh.
TextEdit* Tab::editor() const
{
    return isValid() ? host->ScriptTabEditor(index) : nullptr;
}

Tab findFile(const QList<ScriptHost*>& windows, const QString& path)
{
    if (path.isEmpty())
        return Tab();
    return findTab(windows, [&](const TextEdit* editor) { return editor->GetFileName() == path; });
}

Tab findDocument(const QList<ScriptHost*>& windows, const QTextDocument* document)
{
    if (!document)
        return Tab();
    return findTab(windows, [&](const TextEdit* editor) { return editor->document() == document; });
}

void activate(const Tab& tab, int line, int column)
{
    if (!tab.isValid())
        return;
    tab.host->ScriptSetCurrentTab(tab.index);
    Platform::forceForegroundWindow(tab.host->ScriptWindow());
    // A line of 0 or less leaves the cursor where it is.
    if (line > 0) {
        if (TextEdit* editor = tab.editor())
            editor->JumpLineColumn(line, column);
    }
}

}  // namespace ScriptWindows

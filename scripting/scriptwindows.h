#pragma once

// The tabs of the program's windows as the script API looks for them: the
// tab that shows a file, the tab that holds a document, and bringing a tab
// to the front. Windows are searched in the order given (oldest first).

#include <QList>
#include <QString>

class QTextDocument;
class ScriptHost;
class TextEdit;

namespace ScriptWindows {

struct Tab {
    ScriptHost* host = nullptr;
    int index = -1;

    bool isValid() const { return host && index >= 0; }
    // The tab's main editor; null for no tab.
    TextEdit* editor() const;
};

// The first tab whose document is the file path (exact comparison); no tab
// for an empty path.
Tab findFile(const QList<ScriptHost*>& windows, const QString& path);

// The tab that holds the document (its main or split view), in whichever
// window it is now: tabs move between windows.
Tab findDocument(const QList<ScriptHost*>& windows, const QTextDocument* document);

// Makes the tab current, brings its window to the front and, for line > 0,
// moves its cursor to line and column.
void activate(const Tab& tab, int line, int column);

}  // namespace ScriptWindows

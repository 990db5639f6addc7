#pragma once

// One tab's page: the document's editor, and beside it either a second
// editor on the same document (split view) or the small view.

#include <QWidget>

class QGridLayout;
class QTextDocument;
class TextEdit;

class TabPage : public QWidget
{
    Q_OBJECT

public:
    // The page's editors report to the window among their parents.
    explicit TabPage(QWidget* parent = nullptr);
    ~TabPage() override;

    TextEdit* MainEditor() const { return mainEditor; }
    // The split editor when there is one, else the main editor.
    TextEdit* SplitOrMainEditor() const;
    // The editor that commands act on: the split editor while it has the
    // keyboard focus, else the main editor.
    TextEdit* CurrentEditor() const;
    bool IsSplit() const { return splitEditor != nullptr; }

    // Closes the split view when open (returns null); otherwise opens a
    // second editor on document beside the main editor and returns it.
    TextEdit* ToggleSplitView(QTextDocument* document);

private:
    QGridLayout* grid;
    TextEdit* mainEditor;
    TextEdit* splitEditor = nullptr;
};

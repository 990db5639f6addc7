#pragma once

// One tab's page: the document's editor, and beside it either a second
// editor on the same document (split view) or the small view.

#include <QFont>
#include <QWidget>

class LayoutEdit;
class QGridLayout;
class QHBoxLayout;
class QPushButton;
class QTextDocument;
class QVBoxLayout;
class TextEdit;

class TabPage : public QWidget
{
    Q_OBJECT

public:
    // The page's editors report to the window that the window sets on them
    // (TextEdit::SetEditorWindow); the page itself keeps no window link, so
    // it can move between windows.
    explicit TabPage(QWidget* parent = nullptr);
    ~TabPage() override;

    TextEdit* MainEditor() const { return mainEditor; }
    // The split editor when there is one, else the main editor.
    TextEdit* SplitOrMainEditor() const;
    // The editor that commands act on: the split editor while it has the
    // keyboard focus, else the main editor.
    TextEdit* CurrentEditor() const;
    bool IsSplit() const { return splitEditor != nullptr; }

    // Closes the split view when open (returns null); otherwise closes the
    // small view if it is shown, opens a second editor on document beside
    // the main editor and returns it.
    TextEdit* ToggleSplitView(QTextDocument* document);

    // The small view and the panel that holds it with its buttons, while
    // shown; else null.
    LayoutEdit* SmallView() const { return smallView; }
    QWidget* SmallViewPanel() const { return smallViewPanel; }
    bool HasSmallView() const { return smallView != nullptr; }

public slots:
    // Closes the small view when shown, else opens it beside the main
    // editor. A split page shows no small view: the second column holds the
    // split editor, so opening is refused there (false is returned) and the
    // split view has to be closed first.
    bool smallviewVisible();

private slots:
    void SetSmallviewWidth(int svwidth);

private:
    void OpenSmallView();
    void CloseSmallView();
    QPushButton* MakeSmallViewButton(const QString& icon, const QString& toolTip);

    QGridLayout* grid;
    TextEdit* mainEditor;
    TextEdit* splitEditor = nullptr;

    LayoutEdit* smallView = nullptr;
    QWidget* smallViewPanel = nullptr;
    QVBoxLayout* panelLayout = nullptr;
    QHBoxLayout* buttonRow = nullptr;
    QPushButton* zoomInButton = nullptr;
    QPushButton* zoomOutButton = nullptr;
    QPushButton* refreshButton = nullptr;
    QPushButton* closeButton = nullptr;
    // The text font at the small view's size: measures the panel's first
    // width.
    QFont pageFont;
};

/*
 * Lays out one tab's editors in a grid, the main one in column 0 and an optional split one in
 * column 1. A null splitEditor means no split view, which the editor getters rely on.
 */
#include "core/tabpage.h"

#include "core/textedit.h"

#include <QGridLayout>

TabPage::TabPage(QWidget* parent)
    : QWidget(parent)
    , grid(new QGridLayout(this))
    , mainEditor(new TextEdit(nullptr, this))
{
    // Files dropped on the editor go to the window, which opens them.
    mainEditor->setAcceptDrops(false);
    grid->setVerticalSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(mainEditor, 0, 0);
}

TabPage::~TabPage()
{
    // Deleting a child widget detaches it from its parent, so QWidget's destructor does not delete
    // it again.
    delete splitEditor;
    delete mainEditor;
}

TextEdit* TabPage::SplitOrMainEditor() const
{
    return splitEditor ? splitEditor : mainEditor;
}

TextEdit* TabPage::CurrentEditor() const
{
    return splitEditor && splitEditor->hasFocus() ? splitEditor : mainEditor;
}

TextEdit* TabPage::ToggleSplitView(QTextDocument* document)
{
    // Closing ignores document; pointers to the split editor obtained earlier dangle afterwards.
    if (splitEditor) {
        grid->removeWidget(splitEditor);
        delete splitEditor;
        splitEditor = nullptr;
        return nullptr;
    }
    // The second editor takes over the main editor's highlighter, window and command settings.
    splitEditor = new TextEdit(mainEditor->GetHighlighter(), this);
    splitEditor->setDocument(document);
    splitEditor->SetEditorWindow(mainEditor->GetEditorWindow());
    splitEditor->SetCmdConfig(mainEditor->GetCmdConfig());
    splitEditor->setAcceptDrops(false);
    splitEditor->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    mainEditor->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    grid->addWidget(splitEditor, 0, 1);
    return splitEditor;
}

#pragma once

// What the Auto Grep panel asks of the window that holds it. The main window
// implements it; tests give the panel a host of their own.

#include <QString>
#include <QVector>

class GrepPanelHost
{
public:
    virtual ~GrepPanelHost() = default;

    struct OpenText {
        QString fileName;   // empty for an unnamed tab
        QString text;
    };
    // The texts of every tab of every window, searched instead of their
    // files on disk.
    virtual QVector<OpenText> GrepOpenTexts() const = 0;
    // Opens a hit: the tab that shows the file (any window) or a new tab, at
    // line and column. The keyboard focus stays in the result view.
    virtual void OpenGrepHit(const QString& path, int line, int column) = 0;
    // A status-bar message; timeout 0 keeps it, an empty text clears it.
    virtual void ShowGrepStatus(const QString& text, int timeout) = 0;
    // The search progress in percent; 0 hides it.
    virtual void SetGrepProgress(int percent) = 0;
    // Gives the keyboard focus to the current editor, when there is one.
    virtual void FocusCurrentEditor() = 0;
    // Opens the language file of the current document.
    virtual void EditLanguageFile() = 0;
    // The hit menu of a header (mode 1) or function (mode 2) search result:
    // -1 no hit, 0 the single hit was opened, else the hits offered.
    virtual int ShowGrepHitMenu(const QString& resultText, int mode) = 0;
    // Opens the header of the current source file, when it exists.
    virtual void OpenHeaderOfCurrentFile() = 0;
};

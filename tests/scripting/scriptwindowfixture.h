#pragma once

// What the script tests share: a script interface driving a main window
// (a new one for each test), its log, scripts written into the program
// folder's script folder and documents opened in tabs.

#include "common/mainwinfixture.h"
#include "scripting/scriptinterface.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

class ScriptWindowFixture : public QObject
{
protected:
    TestAppDir appDir;
    TestFiles files;
    QPointer<MainWin> win;
    ScriptInterface* scripts = nullptr;
    QStringList log;

    // For initTestCase: the test settings and the interface with its log.
    void startScripts()
    {
        QVERIFY(files.isValid());
        loadTestSettings();
        Settings::Instance()->chk_filehistory = false;
        scripts = new ScriptInterface(nullptr);
        scripts->SetWindowList(&MainWin::ScriptHosts);
        connect(scripts, &ScriptInterface::LogAppended, this, [this](const QString& entry) { log << entry; });
    }

    // For init: a new window that the scripts act on. Closing its last tab
    // closes a window, so each test has its own.
    void openWindow()
    {
        log.clear();
        win = new MainWin;
        win->show();
        scripts->SetMainWin(win);
    }

    // For cleanup: the window goes without asking to save.
    void closeWindow()
    {
        if (!win)
            return;
        for (int i = 0; i < win->GetTabCount(); ++i)
            win->GetTabPage(i)->MainEditor()->SetModified(false);
        delete win;
    }

    QString scriptDir() const { return appDir.path() + "script/"; }

    // Writes a script into the script folder; returns its path.
    QString writeScript(const QString& name, const QString& code)
    {
        const QString path = scriptDir() + name;
        QDir().mkpath(QFileInfo(path).path());
        if (!writeFile(path, code.toUtf8()))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    ScriptInterface::RunResult run(const QString& code)
    {
        writeScript("t.js", code);
        return scripts->Run("t.js");
    }

    // Opens a document with text (UTF-8) in a new tab.
    TextEdit* openDocument(const QString& text, const QString& name = "doc.txt")
    {
        TabPage* page = openAndWait(win, files.make(name, text.toUtf8()));
        return page ? page->MainEditor() : nullptr;
    }
};

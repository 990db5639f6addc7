#pragma once

// Helpers of the main-window tests: a window in a private program folder,
// files written by the test, and waiting for loads to finish.

#include "app/mainwin.h"
#include "common/editorfixture.h"
#include "common/files.h"
#include "common/testenv.h"
#include "core/settings/settings.h"
#include "core/widgets/tabpage.h"
#include "core/editor/textedit.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Reads the settings of the test's program folder once; each test sets the
// members it depends on.
inline void loadTestSettings()
{
    Settings::Instance()->Load();
}

// A private folder for the files a test writes.
class TestFiles
{
public:
    bool isValid() const { return dir.isValid(); }
    QString path() const { return dir.path(); }
    QString file(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }

    // Writes the file (and its folder) and returns its path; the test
    // program stops when that is not possible.
    QString make(const QString& name, const QByteArray& bytes) const
    {
        const QString path = file(name);
        QDir().mkpath(QFileInfo(path).path());
        if (!writeFile(path, bytes))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private:
    QTemporaryDir dir;
};

// Moves a file's modification time on, as another program's write would.
// Every call gives a time later than the one before: the file system's clock
// is coarse, so two quick writes may otherwise carry the same time.
inline bool touchLater(const QString& path, int seconds = 5)
{
    static QDateTime lastSet;
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    QDateTime time = QFileInfo(path).lastModified().addSecs(seconds);
    if (lastSet.isValid() && time <= lastSet)
        time = lastSet.addSecs(seconds);
    lastSet = time;
    return f.setFileTime(time, QFileDevice::FileModificationTime);
}

// How long a test waits for a load: a bound for a machine loaded by other
// builds and the sanitizers, not a measure of speed.
constexpr int LoadWaitMs = 60000;

// Loads a file into a new tab of win and waits until the load has been
// handled. Returns the new page, or null when no tab was made.
inline TabPage* openAndWait(MainWin* win, const QString& path, int line = 1, int column = 1)
{
    const int before = win->GetTabCount();
    win->OpenFileInNewTab(path, line, column, false);
    if (!QTest::qWaitFor([&] { return win->IsLoadFinished(); }, LoadWaitMs))
        return nullptr;
    if (win->GetTabCount() == before)
        return nullptr;
    return win->GetCurrentTabPage();
}

// Waits until every load the window started has been handled.
inline bool waitLoaded(MainWin* win)
{
    return QTest::qWaitFor([&] { return win->IsLoadFinished(); }, LoadWaitMs);
}

// Replaces the whole text as a user's edit would (setPlainText would leave
// the document unmodified).
inline void editText(TextEdit* editor, const QString& text)
{
    editor->selectAll();
    editor->insertPlainText(text);
}

// The cursor's line and column (from 1) in an editor.
inline QPair<int, int> lineColumn(const TextEdit* editor)
{
    const LineColumn place = editor->GetLineColumn();
    return {place.line, place.column};
}

inline QString documentText(TabPage* page)
{
    return page->MainEditor()->toPlainText();
}

// Triggers the window's action id, which must exist and be enabled (as the
// window's enabling rule leaves it).
inline void trigger(MainWin* win, const QString& id)
{
    QAction* action = win->Action(id);
    QVERIFY2(action, qPrintable(id));
    QVERIFY2(action->isEnabled(), qPrintable(id + " is disabled"));
    action->trigger();
}

// A window that read the shipped key file (F3 finds next, Ctrl+A selects
// all, Ctrl+S saves, Alt+R replaces one); the windows after it read none.
inline std::unique_ptr<MainWin> windowWithShippedKeys(const TestAppDir& appDir)
{
    const QString keys = appDir.path() + "tavrin.key";
    QFile::remove(keys);
    if (!QFile::copy(QStringLiteral(TAVRIN_SHIPPED_APPDIR "/tavrin.key"), keys))
        return nullptr;
    auto win = std::make_unique<MainWin>();
    QFile::remove(keys);
    return win;
}

// The texts of the status bar's labels: the cursor's line and column among
// them.
inline QStringList statusTexts(MainWin* win)
{
    QStringList texts;
    for (const QLabel* label : win->statusBar()->findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

// Shows the window and waits until it is active, so that keys reach its
// shortcuts as a user's keys do.
inline bool showActive(MainWin* win)
{
    win->show();
    win->activateWindow();
    return QTest::qWaitForWindowActive(win);
}

// A new tab with the text of setMarkedText; its editor.
inline TextEdit* tabWith(MainWin* win, const QString& text)
{
    win->NewTab();
    TextEdit* e = win->GetCurrentTextEdit();
    setMarkedText(e, text);
    return e;
}

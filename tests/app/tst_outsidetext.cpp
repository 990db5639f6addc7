// Names from outside the program in the editor's boxes and tool tips: shown
// as they stand, never laid out as markup, and nothing they name is read.

#include "common/mainwinfixture.h"
#include "common/showntext.h"
#include "core/widgets/tabbar.h"
#include "core/widgets/tabwidget.h"

#include <QMouseEvent>

class TestOutsideText : public QObject
{
    Q_OBJECT

private:
    // As a member it exists before initTestCase() loads the settings and lasts until the last test
    // is done.
    TestAppDir appDir;

private slots:
    void initTestCase()
    {
        loadTestSettings();
        Settings::Instance()->chk_filehistory = false;
    }

    void notFoundMessageShowsTheName_data() { addOutsideNameRows(); }

    void notFoundMessageShowsTheName()
    {
        QFETCH(QString, name);
        OutsideNameFolder folder;
        QVERIFY(folder.fifoMade());
        // The file is never created, so opening it has to end in the message under test.
        const QString path = folder.path() + QLatin1Char('/') + name + QStringLiteral(".txt");
        // Declared outside the block, so that it outlives the window whose messages it records.
        PromptRecorder recorder;
        {
            // The inner block destroys the window before fifoRead() is asked, so reads made while
            // it closes count too.
            MainWin win;
            win.OpenFileInNewTab(path, 1, 1, false);
            // Both conditions are awaited, up to ten seconds: the load must be over and its
            // message recorded before first() is called.
            QVERIFY(QTest::qWaitFor([&] { return win.IsLoadFinished() && !recorder.messages.isEmpty(); }, 10000));
            const Prompt::Message message = recorder.messages.first();
            QVERIFY2(message.text.startsWith(path + QLatin1Char('\n')), qPrintable(message.text));
            // If the name were laid out as markup, its tags would vanish from the shown text and
            // the two would differ.
            QCOMPARE(shownMessage(message, &win), message.text);
        }
        QVERIFY2(!folder.fifoRead(), "the message read the file its name points at");
    }

    void tabToolTipShowsThePath_data() { addOutsideNameRows(); }

    void tabToolTipShowsThePath()
    {
        QFETCH(QString, name);
        OutsideNameFolder folder;
        QVERIFY(folder.fifoMade());
        // "</b>" makes a folder of "<b>x<": the path reads as the name all the same.
        const QString path = folder.path() + QLatin1Char('/') + name + QStringLiteral(".txt");
        // A name with a slash in it adds a folder level, so the parent is taken from the finished
        // path.
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QVERIFY(writeFile(path, "abc\n"));
        {
            MainWin win;
            win.show();
            QVERIFY(openAndWait(&win, path));
            TabBar* bar = win.GetTabWidget()->GetTabBar();
            const QPoint at = bar->tabRect(win.GetTabWidget()->currentIndex()).center();
            QToolTip::hideText();
            QMouseEvent move(QEvent::MouseMove, at, bar->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            // sendEvent() returns after the tab bar has handled the move, so the tool tip is
            // checked without waiting.
            QCoreApplication::sendEvent(bar, &move);
            QVERIFY(QToolTip::isVisible());
            const QString shown = shownToolTip(QToolTip::text());
            QToolTip::hideText();
            QVERIFY2(shown.contains(path), qPrintable(shown));
        }
        QVERIFY2(!folder.fifoRead(), "the tool tip read the file its name points at");
    }
};

QTEST_MAIN(TestOutsideText)
#include "tst_outsidetext.moc"

// The keyword line: quiet text setting, Return and Escape signals, the
// history list narrowing as the user types, and the arrow keys walking it.

#include "common/testenv.h"
#include "core/settings/settings.h"
#include "search/lineinputwidget.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

// Sends key events to the line edit inside the widget and checks the resulting text, signals,
// offered entries and popup visibility. The settings singleton is filled once before the first
// test and shared by all of them, while each test builds its own owner and line.
class TestLineInputWidget : public QObject
{
    Q_OBJECT

private:
    // As a member it exists before initTestCase loads the settings and lasts until the last test
    // has run.
    TestAppDir dir;

private slots:
    void initTestCase()
    {
        Settings* s = Settings::Instance();
        s->Load();
        // Set after Load() so that loaded values can't replace it. With true, typing "a" in
        // typingFilters also keeps "Abd".
        s->LineInputWidget_case = true;
        s->LineInputWidget_instr = false;
        s->LineInputWidget_cursorLast = true;
    }

    void setTextIsQuiet()
    {
        QWidget owner;
        LineInputWidget line(&owner);
        line.setHistoryList({"abc", "xbc"});
        // Attached after the list is filled, so only signals from setText would count.
        QSignalSpy changed(&line, &LineInputWidget::currentIndexChanged);
        line.setText("abc");
        QCOMPARE(line.text(), QString("abc"));
        QVERIFY(!line.popupWidget()->isVisible());
        QCOMPARE(changed.count(), 0);
        // "xbc" is still offered although it doesn't match "abc": set text does not filter.
        QCOMPARE(line.shownEntries(), (QStringList{"abc", "xbc"}));
    }

    void typingFilters()
    {
        QWidget owner;
        LineInputWidget line(&owner);
        owner.show();
        line.setHistoryList({"abc", "xbc", "Abd"});
        QTest::keyClicks(line.lineEditWidget(), "a");
        QCOMPARE(line.shownEntries(), (QStringList{"abc", "Abd"}));
        QVERIFY(line.popupWidget()->isVisible());
        // The text is now "aq", which no entry matches, so the list empties and the popup hides.
        QTest::keyClicks(line.lineEditWidget(), "q");
        QCOMPARE(line.shownEntries(), QStringList());
        QVERIFY(!line.popupWidget()->isVisible());
        QCOMPARE(line.text(), QString("aq"));
    }

    void returnAndEscape()
    {
        QWidget owner;
        LineInputWidget line(&owner);
        owner.show();
        QSignalSpy ret(&line, &LineInputWidget::lineEditReturn);
        QSignalSpy esc(&line, &LineInputWidget::lineEditEscape);
        line.setText("abc");
        QTest::keyClick(line.lineEditWidget(), Qt::Key_Return);
        QCOMPARE(ret.count(), 1);
        QTest::keyClick(line.lineEditWidget(), Qt::Key_Escape);
        QCOMPARE(esc.count(), 1);
        QCOMPARE(line.text(), QString("abc"));
    }

    void arrowsWalkTheHistory()
    {
        QWidget owner;
        LineInputWidget line(&owner);
        owner.show();
        line.setHistoryList({"one", "two", "three"});
        line.lineEditWidget()->setFocus();
        QSignalSpy changed(&line, &LineInputWidget::currentIndexChanged);
        QTest::keyClick(line.lineEditWidget(), Qt::Key_Down);
        QCoreApplication::processEvents();
        QTest::keyClick(line.lineEditWidget(), Qt::Key_Down);
        QCoreApplication::processEvents();
        // Also guards the next line, since last() needs a recorded signal.
        QVERIFY(changed.count() >= 1);
        QCOMPARE(line.text(), changed.last().at(0).toString());
        QVERIFY(QStringList({"one", "two", "three"}).contains(line.text()));
    }
};

QTEST_MAIN(TestLineInputWidget)
#include "tst_lineinputwidget.moc"

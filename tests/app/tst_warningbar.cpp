/*
 * Follows a warning bar through its life: it slides into the lower right corner of its parent,
 * follows a resize, gives way to a newer bar and deletes itself after closing. The slides run in
 * the event loop, so the tests poll with the QTRY macros. A QPointer that turns null proves the
 * deletion.
 */
#include "app/warningbar.h"
#include "common/testenv.h"

#include <QGridLayout>
#include <QPointer>
#include <QToolButton>
#include <QtTest>

class TestWarningBar : public QObject
{
    Q_OBJECT

private:
    // The place of the bar after its slide. With a hint of 200 x 30, a parent of 640 x 400 and an
    // offset of 30 it is 220 x 35 at (420, 335), so its lower edge lies at 370, just above the
    // offset.
    static QRect shownRect(const WarningBar* bar, const QWidget* parent, int offset)
    {
        const QSize hint = bar->layout()->sizeHint();
        const int w = hint.width() + 20;
        return QRect(parent->width() - w, parent->height() - offset - hint.height() - 5, w, hint.height() + 5);
    }

private slots:
    void slidesInAtTheLowerRightAboveTheOffset()
    {
        QWidget parent;
        parent.resize(640, 400);
        parent.show();
        auto* bar = new WarningBar(QStringLiteral("<b>注意</b>"), 30, &parent);
        QCOMPARE(bar->Text(), QStringLiteral("<b>注意</b>"));
        QTRY_VERIFY(bar->isVisible());
        QTRY_COMPARE(bar->geometry(), shownRect(bar, &parent, 30));

        parent.resize(800, 500);
        QTRY_COMPARE(bar->geometry(), shownRect(bar, &parent, 30));
    }

    void aNewBarReplacesTheShownOne()
    {
        QWidget parent;
        parent.resize(640, 400);
        parent.show();
        QPointer<WarningBar> first = new WarningBar(QStringLiteral("first"), 0, &parent);
        QTRY_VERIFY(first->isVisible());
        QTest::qWait(200);

        QPointer<WarningBar> second = new WarningBar(QStringLiteral("second"), 0, &parent);
        // Building the second bar starts the closing of the first at once, so no wait is needed
        // here.
        QVERIFY(first && first->IsClosing());
        QTRY_VERIFY(!first);
        // The new one waits for the old one to slide away.
        QTRY_VERIFY(second->isVisible());
        QVERIFY(!second->IsClosing());
    }

    void closeButtonSlidesTheBarOut()
    {
        QWidget parent;
        parent.resize(640, 400);
        parent.show();
        QPointer<WarningBar> bar = new WarningBar(QStringLiteral("text"), 0, &parent);
        QTRY_VERIFY(bar->isVisible());
        QToolButton* close = bar->findChild<QToolButton*>();
        QVERIFY(close);
        close->click();
        QVERIFY(bar->IsClosing());
        bar->closeBar();  // a second close does nothing more
        QTRY_VERIFY(!bar);
    }

    // The bar is closed before the event loop has run, so it was not shown yet; it must still
    // delete itself.
    void closedBeforeItSlidInIsDeleted()
    {
        QWidget parent;
        parent.resize(640, 400);
        parent.show();
        QPointer<WarningBar> bar = new WarningBar(QStringLiteral("text"), 0, &parent);
        bar->closeBar();
        QTRY_VERIFY(!bar);
    }

    void withoutParentItShowsAtOnce()
    {
        QPointer<WarningBar> bar = new WarningBar(QStringLiteral("text"), 0, nullptr);
        // No wait: without a parent there is no slide, and the constructor itself shows the bar.
        QVERIFY(bar->isVisible());
        bar->closeBar();
        QTRY_VERIFY(!bar);
    }
};

QTEST_MAIN(TestWarningBar)
#include "tst_warningbar.moc"

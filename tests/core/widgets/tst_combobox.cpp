/*
 * Checks that an arrow key opens the closed list of a ComboBox without changing the item, while
 * the open list and the other keys behave as in a plain combo box. The tests share fill(), which
 * shows the box with the middle item chosen and gives it the focus.
 */
#include "core/widgets/combobox.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QtTest>

class TestComboBox : public QObject
{
    Q_OBJECT

    static void fill(ComboBox& combo, bool editable)
    {
        combo.setEditable(editable);
        combo.addItems({"*.cpp", "*.h", "*.txt"});
        // From the middle of three items both Up and Down could move, so a changed index would
        // show in either direction.
        combo.setCurrentIndex(1);
        combo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&combo));
        combo.setFocus();
    }

private slots:
    void arrowOpensTheClosedList_data()
    {
        QTest::addColumn<bool>("editable");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");

        QTest::newRow("down, editable") << true << int(Qt::Key_Down) << int(Qt::NoModifier);
        QTest::newRow("up, editable") << true << int(Qt::Key_Up) << int(Qt::NoModifier);
        QTest::newRow("down, not editable") << false << int(Qt::Key_Down) << int(Qt::NoModifier);
        QTest::newRow("up, not editable") << false << int(Qt::Key_Up) << int(Qt::NoModifier);
        QTest::newRow("up with control") << true << int(Qt::Key_Up) << int(Qt::ControlModifier);
    }

    void arrowOpensTheClosedList()
    {
        QFETCH(bool, editable);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        ComboBox combo;
        fill(combo, editable);
        QVERIFY(!combo.view()->isVisible());

        // The event is built and sent by hand because its accepted state is read afterwards, which
        // QTest::keyClick() does not offer.
        QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
        QApplication::sendEvent(&combo, &press);
        QVERIFY(press.isAccepted());
        QVERIFY(combo.view()->isVisible());
        QCOMPARE(combo.currentIndex(), 1);  // the item did not change
        combo.hidePopup();
    }

    void arrowInTheOpenListMovesAsUsual()
    {
        ComboBox combo;
        fill(combo, true);
        combo.showPopup();
        QVERIFY(combo.view()->isVisible());
        // The index goes from 1 to 2 and back to 1.
        QTest::keyClick(&combo, Qt::Key_Down);
        QCOMPARE(combo.currentIndex(), 2);
        QTest::keyClick(&combo, Qt::Key_Up);
        QCOMPARE(combo.currentIndex(), 1);
        combo.hidePopup();
    }

    void otherKeysReachTheLine()
    {
        ComboBox combo;
        fill(combo, true);
        // fill() leaves "*.h" in the line; it is cleared so that only the typed text is compared.
        combo.setEditText(QString());
        QTest::keyClicks(&combo, "*.md");
        QCOMPARE(combo.currentText(), QString("*.md"));
        QTest::keyClick(&combo, Qt::Key_Left);
        // Four characters were typed, so Left takes the cursor from 4 to 3.
        QCOMPARE(combo.lineEdit()->cursorPosition(), 3);
        QVERIFY(!combo.view()->isVisible());
    }
};

QTEST_MAIN(TestComboBox)
#include "tst_combobox.moc"

/*
 * Checks how a key press becomes shortcut text such as "Ctrl+Shift+S", and which modifiers survive
 * on the way. Two table-driven tests feed rows of key, modifiers and typed text to the global
 * functions keyEventToText and translateKeyModifiers. A third compares a pressed key with the
 * portable text QKeySequence gives for the same shortcut. QTest fills a table from each _data slot
 * and then runs the slot of the same name once per row.
 */
#include "core/settings/keytext.h"

#include <QKeyEvent>
#include <QtTest>

// addColumn and QFETCH look the column type up in Qt's metatype system, so the flags type has to
// be declared to it.
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

class TestKeyText : public QObject
{
    Q_OBJECT

private slots:
    void keyEventToText_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");

        using M = Qt::KeyboardModifiers;
        QTest::newRow("Shift+A keeps Shift") << int(Qt::Key_A) << M(Qt::ShiftModifier) << "A" << "Shift+A";
        QTest::newRow("Shift+1 typing ! is ! alone") << int(Qt::Key_Exclam) << M(Qt::ShiftModifier) << "!" << "!";
        QTest::newRow("Shift+2 typing @ is @ alone") << int(Qt::Key_At) << M(Qt::ShiftModifier) << "@" << "@";
        // With Ctrl held the text is a control character: S is 0x53, and its low five bits give
        // 0x13. That is no printable symbol, so Shift stays.
        QTest::newRow("Ctrl+Shift+S") << int(Qt::Key_S) << M(Qt::ControlModifier | Qt::ShiftModifier)
                                      << QString(QChar(0x13)) << "Ctrl+Shift+S";
        QTest::newRow("Ctrl+S") << int(Qt::Key_S) << M(Qt::ControlModifier) << QString(QChar(0x13)) << "Ctrl+S";
        QTest::newRow("Shift+F3 without text") << int(Qt::Key_F3) << M(Qt::ShiftModifier) << "" << "Shift+F3";
        QTest::newRow("Ctrl+Shift+F3") << int(Qt::Key_F3) << M(Qt::ControlModifier | Qt::ShiftModifier) << ""
                                       << "Ctrl+Shift+F3";
        QTest::newRow("Shift+Space keeps Shift") << int(Qt::Key_Space) << M(Qt::ShiftModifier) << " "
                                                 << "Shift+Space";
        QTest::newRow("Shift+Return, text not printable") << int(Qt::Key_Return) << M(Qt::ShiftModifier) << "\r"
                                                          << "Shift+Return";
        // The expected "A" comes from the key code, not from the typed text. The text only decides
        // about Shift, and a letter of any script keeps it.
        QTest::newRow("Shift with a kana letter keeps Shift") << int(Qt::Key_A) << M(Qt::ShiftModifier)
                                                              << QString::fromUtf8("ア") << "Shift+A";
        QTest::newRow("Shift with a full-width symbol drops Shift") << int(Qt::Key_Exclam) << M(Qt::ShiftModifier)
                                                                    << QString::fromUtf8("！") << "!";
        QTest::newRow("keypad modifier dropped") << int(Qt::Key_1) << M(Qt::KeypadModifier) << "1" << "1";
        QTest::newRow("group switch dropped") << int(Qt::Key_A) << M(Qt::GroupSwitchModifier) << "a" << "A";
        // Modifiers are a bit set without an order, so "Meta+Ctrl+Alt" is the order of the
        // produced text, not that of the row.
        QTest::newRow("Ctrl+Alt+Meta kept") << int(Qt::Key_X)
                                            << M(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier) << ""
                                            << "Meta+Ctrl+Alt+X";
        QTest::newRow("Alt+Shift+digit symbol drops Shift") << int(Qt::Key_Exclam)
                                                            << M(Qt::AltModifier | Qt::ShiftModifier) << "!"
                                                            << "Alt+!";
        QTest::newRow("plain F12") << int(Qt::Key_F12) << M(Qt::NoModifier) << "" << "F12";
        QTest::newRow("Ctrl+PgDown") << int(Qt::Key_PageDown) << M(Qt::ControlModifier) << "" << "Ctrl+PgDown";
    }

    void keyEventToText()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        // A new QKeyEvent starts out accepted. Without this call the isAccepted() check below
        // would pass even if the function never accepted the event.
        event.ignore();
        // The leading :: is needed because this slot has the same name and hides the global
        // function.
        QCOMPARE(::keyEventToText(&event), expected);
        QVERIFY(event.isAccepted());
    }

    // The key text of an event matches the text a key file holds for the
    // same key, whatever case the file used.
    void keyTextMatchesKeyFileText()
    {
        QKeyEvent event(QEvent::KeyPress, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier, QString(QChar(6)));
        // Parsing and writing again normalises the case: "ctrl+shift+f" becomes "Ctrl+Shift+F".
        const QString fileText = QKeySequence::fromString("ctrl+shift+f", QKeySequence::PortableText)
                                     .toString(QKeySequence::PortableText);
        QCOMPARE(::keyEventToText(&event), fileText);
    }

    void translateKeyModifiers_data()
    {
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Qt::KeyboardModifiers>("expected");
        using M = Qt::KeyboardModifiers;
        QTest::newRow("shift letter") << M(Qt::ShiftModifier) << "A" << M(Qt::ShiftModifier);
        // Shift was the only modifier, and it is used up in typing "#", so the empty set M() is
        // left.
        QTest::newRow("shift digit symbol") << M(Qt::ShiftModifier) << "#" << M();
        QTest::newRow("shift empty text") << M(Qt::ShiftModifier) << "" << M(Qt::ShiftModifier);
        QTest::newRow("shift control char") << M(Qt::ShiftModifier) << "\t" << M(Qt::ShiftModifier);
        QTest::newRow("shift space") << M(Qt::ShiftModifier) << " " << M(Qt::ShiftModifier);
        QTest::newRow("ctrl shift symbol") << M(Qt::ControlModifier | Qt::ShiftModifier) << "{"
                                           << M(Qt::ControlModifier);
        // Of the three flags only Alt is expected back, as the other two do not belong to a
        // shortcut.
        QTest::newRow("keypad and group dropped")
            << M(Qt::KeypadModifier | Qt::GroupSwitchModifier | Qt::AltModifier) << "" << M(Qt::AltModifier);
        QTest::newRow("meta kept") << M(Qt::MetaModifier) << "x" << M(Qt::MetaModifier);
    }

    void translateKeyModifiers()
    {
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, text);
        QFETCH(Qt::KeyboardModifiers, expected);
        QCOMPARE(::translateKeyModifiers(modifiers, text), expected);
    }
};

QTEST_MAIN(TestKeyText)
#include "tst_keytext.moc"

/*
 * Feeds PreeditBox::From a preedit text with a list of input method attributes and checks the text
 * and count it returns. The rows vary the format runs and the cursor, whose start decides where
 * the box's text begins when the cursor is hidden.
 */
#include "core/editor/preeditbox.h"

#include <QTextCharFormat>
#include <QtTest>

using Attributes = QList<QInputMethodEvent::Attribute>;
// Test columns are stored as QVariant, which needs the list type declared as a metatype.
Q_DECLARE_METATYPE(Attributes)

// The composition box of column mode, from the preedit text and whatever
// attribute list an input method sends.
class TestPreeditBox : public QObject
{
    Q_OBJECT

    static QInputMethodEvent::Attribute format(int start, int length)
    {
        return QInputMethodEvent::Attribute(QInputMethodEvent::TextFormat, start, length, QTextCharFormat());
    }
    // In Qt a cursor attribute of length 0 stands for an invisible cursor.
    static QInputMethodEvent::Attribute cursor(int start, int length)
    {
        return QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, start, length, QVariant());
    }

private slots:
    void from_data()
    {
        QTest::addColumn<QString>("preedit");
        QTest::addColumn<Attributes>("attributes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");

        QTest::newRow("hidden cursor at the start")
            << "にほんご" << Attributes{format(0, 4), cursor(0, 0)} << "にほんご" << 4;
        // The cursor at 2 leaves the last two of four characters, and a count of 2.
        QTest::newRow("hidden cursor inside: the text from there")
            << "にほんご" << Attributes{format(0, 2), format(2, 2), cursor(2, 0)} << "んご" << 2;
        QTest::newRow("visible cursor only: no box") << "かな" << Attributes{format(0, 2), cursor(2, 1)} << "かな" << 0;
        QTest::newRow("no attributes") << "かな" << Attributes{} << "かな" << 0;
        QTest::newRow("first attribute is not looked at") << "かな" << Attributes{cursor(0, 0)} << "かな" << 0;
        QTest::newRow("empty preedit: no box") << "" << Attributes{format(0, 2), cursor(0, 0)} << "" << 0;
        QTest::newRow("start beyond the text") << "かな" << Attributes{format(0, 1), cursor(9, 0)} << "" << 0;
        // One character is left but the count is 0, so the count follows the format lengths, not
        // the text.
        QTest::newRow("negative lengths give no negative width")
            << "かな" << Attributes{format(0, -5), cursor(1, 0)} << "な" << 0;
    }
    void from()
    {
        QFETCH(QString, preedit);
        QFETCH(Attributes, attributes);
        QFETCH(QString, text);
        QFETCH(int, count);
        const PreeditBox box = PreeditBox::From(preedit, attributes);
        QCOMPARE(box.text, text);
        QCOMPARE(box.count, count);
    }
};

QTEST_GUILESS_MAIN(TestPreeditBox)
#include "tst_preeditbox.moc"

/*
 * Turns a box of screen columns into the characters of one line, and works out the spaces a line
 * needs to reach a column. Columns count from 1, the end column is not part of the box, and the
 * last argument, 4, is the tab width. A wide character takes two columns.
 */
#include "core/editor/boxgeometry.h"

#include <QtTest>

class TestBoxGeometry : public QObject
{
    Q_OBJECT

private slots:
    void rowSpan_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("anchorColumn");
        QTest::addColumn<int>("endColumn");
        QTest::addColumn<QString>("row");
        QTest::newRow("letters three to five") << "abcdef" << 3 << 6 << "cde";
        QTest::newRow("no width") << "abcdef" << 3 << 3 << "";
        QTest::newRow("line shorter than the anchor column") << "ab" << 5 << 7 << "";
        QTest::newRow("line ending at the anchor column") << "ab" << 3 << 6 << "";
        QTest::newRow("line ending inside the box") << "abcd" << 3 << 8 << "cd";
        // The あ takes columns 4 and 5. It begins before the end column 5, so it is taken whole
        // though half of it lies outside.
        QTest::newRow("wide character straddling the corner is inside") << "abcあd" << 3 << 5 << "cあ";
        QTest::newRow("wide character ending at the corner") << "abあcd" << 3 << 5 << "あ";
        // The あ takes columns 2 and 3, so the anchor column 3 falls on its second half and it is
        // still taken.
        QTest::newRow("wide character straddling the anchor column is taken") << "aあbc" << 3 << 5 << "あb";
        QTest::newRow("tab inside the box") << "a\tbc" << 2 << 6 << "\tb";
        QTest::newRow("tab straddling the corner") << "ab\tc" << 1 << 4 << "ab\t";
        // The tab fills columns 1 to 4 and a is at 5; an anchor at 3 takes the whole tab.
        QTest::newRow("anchor column inside a tab") << "\tab" << 3 << 6 << "\ta";
        QTest::newRow("half-width katakana one column each") << "ｱｲｳｴ" << 2 << 4 << "ｲｳ";
        // This character is two UTF-16 units in columns 3 and 4. The span must hold both units,
        // since cutting between them would leave half a character.
        QTest::newRow("pair taken whole at the corner") << QString::fromUtf8("ab𠮷c") << 3 << 4 << QString::fromUtf8("𠮷");
        QTest::newRow("pair straddling the anchor column is taken whole") << QString::fromUtf8("a𠮷bc") << 3 << 5
                                                                          << QString::fromUtf8("𠮷b");
    }

    void rowSpan()
    {
        QFETCH(QString, line);
        QFETCH(int, anchorColumn);
        QFETCH(int, endColumn);
        QFETCH(QString, row);
        const BoxGeometry::Span span = BoxGeometry::RowSpan(line, anchorColumn, endColumn, 4);
        QCOMPARE(line.mid(span.start, span.length()), row);
    }

    void paddingTo_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("spaces");
        // The text after ab would go to column 3, so two spaces bring it to 5. An empty line
        // starts at column 1 and needs two to reach 3.
        QTest::newRow("short line") << "ab" << 5 << 2;
        QTest::newRow("long line") << "abcdef" << 5 << 0;
        QTest::newRow("line ending at the column") << "abcd" << 5 << 0;
        QTest::newRow("wide character") << "あ" << 4 << 1;
        QTest::newRow("tab reaching the column") << "\t" << 5 << 0;
        QTest::newRow("empty line") << "" << 3 << 2;
    }

    void paddingTo()
    {
        QFETCH(QString, line);
        QFETCH(int, column);
        QFETCH(int, spaces);
        QCOMPARE(BoxGeometry::PaddingTo(line, column, 4), spaces);
    }
};

QTEST_GUILESS_MAIN(TestBoxGeometry)
#include "tst_boxgeometry.moc"

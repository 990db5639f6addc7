// Header and footer templates and the tab expansion of printed lines.

#include "print/printtemplate.h"

#include <QtTest>

// Pins down the text side of printing: building a header or footer band, filling its placeholders,
// and turning tabs into spaces. The table-driven tests pair a data function with a test of the
// same name; QtTest runs the test once per row and QFETCH reads that row's columns. Expected
// strings are spelled out whole, so escaping and column counting are checked character for
// character.
class TestPrintTemplate : public QObject
{
    Q_OBJECT

private slots:
    void bandHtmlFillsEachCellOnce()
    {
        // The cell texts hold %1 and %2 themselves: filling the band by chained arg() calls would
        // replace them and break the checks.
        const QString html = PrintTemplate::bandHtml(QStringLiteral("L%2"), QStringLiteral("<b>C</b>"),
            QStringLiteral("R%1"));
        QVERIFY(html.contains(QStringLiteral("<td align=\"left\">L%2</td>")));
        QVERIFY(html.contains(QStringLiteral("<td align=\"center\"><b>C</b></td>")));
        QVERIFY(html.contains(QStringLiteral("<td align=\"right\">R%1</td>")));
    }

    void substitute_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        const QString path = QStringLiteral("/home/u/メモ.txt");
        QTest::newRow("page twice") << "&page;-&page;/&allpage;" << path << "3-3/12";
        QTest::newRow("other letter case stays") << "&Page;&PAGE;" << path << "&Page;&PAGE;";
        QTest::newRow("name and path") << "&name; &fullpath;" << path << "メモ.txt /home/u/メモ.txt";
        QTest::newRow("unnamed document") << "[&name;][&fullpath;]" << QString() << "[][]";
        QTest::newRow("markup in the path is escaped") << "&fullpath;" << "/tmp/a<b>&c.txt"
                                                       << "/tmp/a&lt;b&gt;&amp;c.txt";
        // The ampersands of the name come out escaped, so the name stays text while the template's
        // own page placeholder becomes 3.
        QTest::newRow("placeholder in the path is not replaced")
            << "&name;|&page;" << "/tmp/&page;&allpage;.txt" << "&amp;page;&amp;allpage;.txt|3";
        QTest::newRow("date with format") << "&date;" << path << "2026/01/05";
        QTest::newRow("no placeholder") << "<b>plain</b>" << path << "<b>plain</b>";
    }

    void substitute()
    {
        QFETCH(QString, html);
        QFETCH(QString, path);
        QFETCH(QString, expected);
        PrintTemplate::Values v;
        v.filePath = path;
        v.page = 3;
        v.pageCount = 12;
        v.date = QDate(2026, 1, 5);
        v.dateFormat = QStringLiteral("yyyy/MM/dd");
        QCOMPARE(PrintTemplate::substitute(html, v), expected);
    }

    void emptyDateFormatGivesTextDate()
    {
        PrintTemplate::Values v;
        v.date = QDate(2026, 1, 5);
        QCOMPARE(PrintTemplate::substitute(QStringLiteral("&date;"), v), v.date.toString(Qt::TextDate));
    }

    void expandTabs_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("expected");
        // Three columns are used, so the tab fills 4 - 3 = 1 column; at a multiple of the width it
        // fills all 4.
        QTest::newRow("tab at column 3") << "abc\tx" << 4 << "abc x";
        QTest::newRow("tab at column 0") << "\tx" << 4 << "    x";
        QTest::newRow("two tabs") << "a\tb\tc" << 4 << "a   b   c";
        // The quoted part takes 5 columns with its tab as one, so the second tab fills 3, up to
        // column 8.
        QTest::newRow("tab in quotes stays and counts one") << "\"a\tb\"\tc" << 4 << "\"a\tb\"   c";
        QTest::newRow("full-width counts two") << "あ\tx" << 4 << "あ  x";
        QTest::newRow("half-width katakana counts one") << "ｱ\tx" << 4 << "ｱ   x";
        // Two UTF-16 code units but one character of two columns, so two spaces follow.
        QTest::newRow("character above U+FFFF counts two") << QString::fromUtf8("\xF0\xA0\x80\x8B\tx") << 4
                                                            << QString::fromUtf8("\xF0\xA0\x80\x8B  x");
        // A remainder by 0 is undefined, so this width needs a result of its own.
        QTest::newRow("width 0 gives one space") << "ab\tc" << 0 << "ab c";
        QTest::newRow("no tab") << "abc" << 4 << "abc";
    }

    void expandTabs()
    {
        QFETCH(QString, line);
        QFETCH(int, width);
        QFETCH(QString, expected);
        QCOMPARE(PrintTemplate::expandTabs(line, width), expected);
    }
};

QTEST_MAIN(TestPrintTemplate)
#include "tst_printtemplate.moc"

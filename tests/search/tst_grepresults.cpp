/*
 * Feeds literal result text to the GrepResults helpers and compares what they make of it. A file
 * line starts with "::" and the path, and the hit lines below it hold line number, column and
 * text, so a hit gets its path only from the lines above. The targetAt rows look that path up in a
 * finished document, while the routing tests send lines through a Router that remembers the
 * current file between calls. The other tables cover number formatting, recognising a hit line and
 * splitting suffix lists.
 */
#include "search/grepresults.h"

#include <QTextDocument>
#include <QtTest>

// Result lines as the grep panel reads them: sizes, what a line opens, and
// the routing into the normal, header and function views.
class TestGrepResults : public QObject
{
    Q_OBJECT
private slots:
    void formatSize_data();
    void formatSize();
    void isHitLine_data();
    void isHitLine();
    void targetAt_data();
    void targetAt();
    void language_data();
    void language();
    void routing();
    void routingAcrossBatches();
};

void TestGrepResults::formatSize_data()
{
    QTest::addColumn<quint64>("n");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << quint64(0) << "0";
    QTest::newRow("999") << quint64(999) << "999";
    QTest::newRow("1000") << quint64(1000) << "1.0k";
    QTest::newRow("123456") << quint64(123456) << "123.5k";
    QTest::newRow("999949") << quint64(999949) << "999.9k";
    // 999999 / 1000 would print as 1000.0k after rounding to one decimal, so the next unit is
    // taken. 999949 still rounds down to 999.9k.
    QTest::newRow("999999 rounds up a unit") << quint64(999999) << "1.0M";
    QTest::newRow("31 MB") << quint64(31000000) << "31.0M";
    QTest::newRow("2 G") << quint64(2000000000) << "2.0G";
    QTest::newRow("5 T") << quint64(5000000000000ULL) << "5.0T";
    // T is the largest unit, so the number in front of it grows past 999 instead.
    QTest::newRow("beyond T") << quint64(5000000000000000ULL) << "5000.0T";
}

void TestGrepResults::formatSize()
{
    QFETCH(quint64, n);
    QFETCH(QString, text);
    QCOMPARE(GrepResults::formatSize(n), text);
}

void TestGrepResults::isHitLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("hit");
    QTest::newRow("hit") << QStringLiteral("     12:    3:text") << true;
    // Both numbers and both colons are required, but the text after them may be empty.
    QTest::newRow("empty hit text") << QStringLiteral("      1:    1:") << true;
    QTest::newRow("long numbers") << QStringLiteral("  1234567:123456:x") << true;
    QTest::newRow("file line") << QStringLiteral("::/a/b.txt") << false;
    QTest::newRow("one field") << QStringLiteral("     12:text") << false;
    QTest::newRow("empty field") << QStringLiteral("     12::x") << false;
    QTest::newRow("letters") << QStringLiteral("  twelve: 3:x") << false;
    // Only ASCII digits count; a check such as QChar::isDigit would accept these full-width ones.
    QTest::newRow("full-width digits") << QStringLiteral("  １２:    3:x") << false;
    QTest::newRow("summary") << QStringLiteral("該当行数 4") << false;
    QTest::newRow("empty") << QString() << false;
}

void TestGrepResults::isHitLine()
{
    QFETCH(QString, line);
    QFETCH(bool, hit);
    QCOMPARE(GrepResults::isHitLine(line), hit);
}

void TestGrepResults::targetAt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("block");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    // The numbers beside the lines are the zero-based block numbers that the rows below pass to
    // targetAt.
    const QString result = QStringLiteral(
        "::/work/a.cpp\n"          // 0
        "     12:    3:int a;\n"   // 1
        "     14:   10:b === c\n"  // 2
        "::/work/日本.txt\n"       // 3
        "      1:    1:x\n"        // 4
        "-------------------------------------------------\n"  // 5
        "該当ファイル数 2 / 9\n"   // 6
        "処理時間: 0.01 秒\n");    // 7
    QTest::newRow("hit") << result << 1 << "/work/a.cpp" << 12 << 3;
    // The search goes upwards past the other hit in block 1 to reach the file line in block 0.
    QTest::newRow("later hit of the file") << result << 2 << "/work/a.cpp" << 14 << 10;
    QTest::newRow("hit of the second file") << result << 4 << QStringLiteral("/work/日本.txt") << 1 << 1;
    QTest::newRow("file line") << result << 3 << QStringLiteral("/work/日本.txt") << 1 << 1;
    QTest::newRow("separator") << result << 5 << QString() << 1 << 1;
    QTest::newRow("summary") << result << 6 << QString() << 1 << 1;
    QTest::newRow("beyond the text") << result << 40 << QString() << 1 << 1;
    // A hit line with no file line above opens nothing, not the line itself.
    QTest::newRow("no file line above") << QStringLiteral("     12:    3:text\n     13:    1:more\n") << 1
                                        << QString() << 1 << 1;
    // Without the stop, the hit in block 2 would be given /old/x, a file that belongs to the
    // result above the summary.
    QTest::newRow("walk stops at a summary") << QStringLiteral("::/old/x\n該当行数 1\n      5:    2:y\n") << 2
                                             << QString() << 1 << 1;
    // The clicked line itself must be a valid hit line; a file line directly above is not enough.
    QTest::newRow("edited hit line") << QStringLiteral("::/a/b\n  twelve: 3:x\n") << 1 << QString() << 1 << 1;
    QTest::newRow("blank line") << QStringLiteral("::/a/b\n\n") << 1 << QString() << 1 << 1;
}

void TestGrepResults::targetAt()
{
    QFETCH(QString, text);
    QFETCH(int, block);
    QFETCH(QString, path);
    QFETCH(int, line);
    QFETCH(int, column);
    QTextDocument doc(text);
    const GrepResults::Target t = GrepResults::targetAt(doc, block);
    QCOMPARE(t.path, path);
    // For rows without a path the 1 and 1 in the table are only fillers, so line and column are
    // not compared.
    if (!path.isEmpty()) {
        QCOMPARE(t.line, line);
        QCOMPARE(t.column, column);
    }
}

void TestGrepResults::language_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("splitext");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QStringList>("headers");
    QTest::newRow("c++") << "cpp/h" << "h/hpp" << "*.cpp *.h" << QStringList{"h", "hpp"};
    // The empty field after the last slash stays and becomes "*.", whereas an empty splitext gives
    // an empty list and not a list with one empty suffix.
    QTest::newRow("trailing slash") << "cpp/h/" << "" << "*.cpp *.h *." << QStringList();
    QTest::newRow("one") << "txt" << "" << "*.txt" << QStringList();
}

void TestGrepResults::language()
{
    QFETCH(QString, suffix);
    QFETCH(QString, splitext);
    QFETCH(QString, mask);
    QFETCH(QStringList, headers);
    const GrepResults::Language lang = GrepResults::language(suffix, splitext, {});
    QCOMPARE(lang.mask, mask);
    QCOMPARE(lang.headerSuffixes, headers);
}

void TestGrepResults::routing()
{
    GrepResults::Router router;
    router.setHeaderSuffixes({QStringLiteral("h")});
    // The pattern is tried on the hit text after the two numbers. "int call(int a) {" and "void
    // f()" match; "    call(1);" does not, since it starts with spaces and ends in a semicolon.
    router.setFunctionPatterns({QStringLiteral("^\\w+\\s+\\w+\\(.*\\)\\s*\\{?$"), QString(), QString(), QString(), QString()});
    // The suffixes and patterns set above still apply after reset().
    router.reset();
    GrepResults::Router::Output out;
    router.route({QStringLiteral("::/s/x.H"), QStringLiteral("      1:    1:class X;"),
                     QStringLiteral("::/s/y.cpp"), QStringLiteral("      3:    1:int call(int a) {"),
                     QStringLiteral("      9:    5:    call(1);"), QStringLiteral("     20:    1:void f()"),
                     QStringLiteral("::/s/z.cpp"), QStringLiteral("      2:    2: call(2);")},
        &out);
    // A header file goes whole to the header view (suffix in any case).
    QCOMPARE(out.header, (QStringList{"::/s/x.H", "      1:    1:class X;"}));
    // The file line of y.cpp appears in both the function and the normal view, because its hits
    // are split between them. Each view needs its own copy for targetAt to find a path. z.cpp has
    // no function hit and so leaves no line here.
    QCOMPARE(out.function, (QStringList{"::/s/y.cpp", "      3:    1:int call(int a) {", "     20:    1:void f()"}));
    QCOMPARE(out.normal, (QStringList{"::/s/y.cpp", "      9:    5:    call(1);", "::/s/z.cpp", "      2:    2: call(2);"}));
}

void TestGrepResults::routingAcrossBatches()
{
    // A file's hits may arrive in a later tick than its file line.
    GrepResults::Router router;
    router.reset();
    GrepResults::Router::Output first;
    router.route({QStringLiteral("::/s/a.txt")}, &first);
    // The file line is held back until a hit shows which view it belongs to, so a file line alone
    // puts nothing in the normal view.
    QVERIFY(first.normal.isEmpty());
    GrepResults::Router::Output second;
    router.route({QStringLiteral("      1:    1:x"), QStringLiteral("      2:    1:y")}, &second);
    // The held file line comes out once, in front of the first hit, and is not repeated for the
    // second.
    QCOMPARE(second.normal, (QStringList{"::/s/a.txt", "      1:    1:x", "      2:    1:y"}));
}

QTEST_GUILESS_MAIN(TestGrepResults)
#include "tst_grepresults.moc"

/*
 * Checks how help files in INI form are read into items, how window values become a position and
 * size, and how a new geometry is written back. The reading tests write a file into a temporary
 * folder, read it with three default colours and compare the result as lines of text made by
 * summary. The writing test reads the same file before and after the change, so it also proves
 * that the other contents survive. Missing files, a FIFO and a path that cannot be written cover
 * the failures.
 */
#include "core/widgets/userassistfile.h"
#include "common/fifoguard.h"
#include "common/testenv.h"

#include <QFile>
#include <QtTest>

namespace {

// Three different colours, so that a default that lands in the wrong field shows up in the
// comparison.
const QColor kBorder("#ffffff");
const QColor kBack("#223344");
const QColor kText("#dddddd");

// One line per item, so that a failure shows the whole difference.
QStringList summary(const UserAssistFileContent& content)
{
    QStringList lines;
    for (const UserAssistItem& item : content.items) {
        // All six strings go into one arg call, which replaces the markers in a single pass; with
        // chained calls a help text containing %1 would itself be filled in. Invalid colours are
        // spelled out because name() gives #000000 for them, the same as for black.
        lines << QStringLiteral("%1 | %2 | %3 | %4 %5 %6")
                     .arg(item.group, item.window.join(','), item.texts.join(QStringLiteral(" + ")),
                         item.borderColor.isValid() ? item.borderColor.name() : QStringLiteral("invalid"),
                         item.backColor.isValid() ? item.backColor.name() : QStringLiteral("invalid"),
                         item.textColor.isValid() ? item.textColor.name() : QStringLiteral("invalid"));
    }
    // Comes after the items, since those read before the stop are kept.
    if (content.missingWindow)
        lines << QStringLiteral("stopped at ") + content.groupWithoutWindow;
    return lines;
}

}  // namespace

class TestUserAssistFile : public QObject
{
    Q_OBJECT

private slots:
    void read_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("every key of a group")
            << QByteArray("[lineEdit]\nwindow=10, -20, 300, 100\nborderColor=#112233\nbackColor=red\n"
                          "textColor=#abcdef\nt1=入力欄\n")
            << QStringList{"lineEdit | 10,-20,300,100 | 入力欄 | #112233 #ff0000 #abcdef"};
        QTest::newRow("colours default to the settings")
            << QByteArray("[a]\nwindow=1, 2, 3, 4\nt=x\n")
            << QStringList{"a | 1,2,3,4 | x | #ffffff #223344 #dddddd"};
        // The default stands in only for a key that is absent: textColor is there but empty, so it
        // ends up invalid, while the absent borderColor gets #ffffff.
        QTest::newRow("a colour that is no colour name is invalid")
            << QByteArray("[a]\nwindow=1, 2, 3, 4\nbackColor=nocolour\ntextColor=\n")
            << QStringList{"a | 1,2,3,4 |  | #ffffff invalid invalid"};
        // Every key besides window and the colours is a text, whatever its name. Keys compare as
        // strings, so 10 comes before 9 because '1' sorts before '9', and digits come before
        // letters; the order in the file does not count.
        QTest::newRow("text keys join in string order, ten before nine")
            << QByteArray("[a]\nwindow=0, 0, 10, 10\nb=B\n9=nine\na=A\n10=ten\n")
            << QStringList{"a | 0,0,10,10 | ten + nine + A + B | #ffffff #223344 #dddddd"};
        QTest::newRow("groups in name order, capitals first")
            << QByteArray("[zeta]\nwindow=1,1,1,1\n[beta]\nwindow=2,2,2,2\n[Alpha]\nwindow=3,3,3,3\n")
            << QStringList{"Alpha | 3,3,3,3 |  | #ffffff #223344 #dddddd",
                   "beta | 2,2,2,2 |  | #ffffff #223344 #dddddd", "zeta | 1,1,1,1 |  | #ffffff #223344 #dddddd"};
        // Group c has a window but is not delivered, because b comes before it and ends the
        // reading.
        QTest::newRow("a group without window stops the reading")
            << QByteArray("[a]\nwindow=1,1,1,1\n[b]\nt=no window\n[c]\nwindow=2,2,2,2\n")
            << QStringList{"a | 1,1,1,1 |  | #ffffff #223344 #dddddd", "stopped at b"};
        QTest::newRow("an empty window value counts as missing")
            << QByteArray("[a]\nwindow=\nt=x\n") << QStringList{"stopped at a"};
        QTest::newRow("a short window list is kept as it is")
            << QByteArray("[a]\nwindow=5\n") << QStringList{"a | 5 |  | #ffffff #223344 #dddddd"};
        // The same comma that separates the numbers of window is plain text here, and the blanks
        // after it stay too.
        QTest::newRow("commas in an unquoted text are kept")
            << QByteArray("[a]\nwindow=1,1,1,1\nt=A, B, C\n")
            << QStringList{"a | 1,1,1,1 | A, B, C | #ffffff #223344 #dddddd"};
        QTest::newRow("quoted text keeps semicolons and attributes")
            << QByteArray("[a]\nwindow=1,1,1,1\nt=\"<a href='help/x.html'>x</a>; y&nbsp;z\"\n")
            << QStringList{"a | 1,1,1,1 | <a href='help/x.html'>x</a>; y&nbsp;z | #ffffff #223344 #dddddd"};
        // The mark must not become part of the first group's name, nor the CR part of a value. In
        // the literal, the bracket ends the last hex escape.
        QTest::newRow("byte-order mark and CR LF")
            << QByteArray("\xef\xbb\xbf[a]\r\nwindow=1,2,3,4\r\nt=全角\r\n")
            << QStringList{"a | 1,2,3,4 | 全角 | #ffffff #223344 #dddddd"};
        QTest::newRow("empty file") << QByteArray() << QStringList();
    }

    void read()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, expected);
        TestAppDir dir;
        dir.write("help/t.help", file);
        QCOMPARE(summary(UserAssistFile::read(dir.path() + "help/t.help", kBorder, kBack, kText)), expected);
    }

    void missingFileGivesNothing()
    {
        TestAppDir dir;
        const UserAssistFileContent content =
            UserAssistFile::read(dir.path() + "help/none.help", kBorder, kBack, kText);
        QVERIFY(content.items.isEmpty());
        QVERIFY(!content.missingWindow);
        // A missing file is no refusal: the caller gets an empty result without a message, unlike
        // with the FIFO below.
        QCOMPARE(content.refusal, QString());
    }

    // A help file that is no regular file is not read (a FIFO would hold
    // the dialog that asked for help); the refusal names it.
    void fifoHelpFileIsRefused()
    {
        TestAppDir dir;
        // The folder has to exist before a FIFO can be made in it.
        QDir(dir.path()).mkdir("help");
        const QString path = dir.path() + "help/t.help";
        FifoGuard fifo(path, "[a]\nwindow=1,1,1,1\n");
        // Without a FIFO at the path, the checks below would say nothing about how one is treated.
        QVERIFY(fifo.made());
        const UserAssistFileContent content = UserAssistFile::read(path, kBorder, kBack, kText);
        QVERIFY(!fifo.finish());
        QVERIFY(content.items.isEmpty());
        QVERIFY2(content.refusal.contains(path), qPrintable(content.refusal));
    }

    void geometry_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QRect>("expected");  // x, y, width, height

        QTest::newRow("four numbers") << QStringList{"10", "20", "300", "100"} << QRect(10, 20, 300, 100);
        QTest::newRow("negative offsets") << QStringList{"-30", "-40", "200", "80"} << QRect(-30, -40, 200, 80);
        QTest::newRow("blanks around numbers") << QStringList{" 7", "8 ", " 90 ", "60"} << QRect(7, 8, 90, 60);
        // Values that are not given take the defaults of their place: 0 for x and y, 400 for the
        // width, 200 for the height.
        QTest::newRow("one number") << QStringList{"5"} << QRect(5, 0, 400, 200);
        QTest::newRow("three numbers") << QStringList{"5", "6", "70"} << QRect(5, 6, 70, 200);
        QTest::newRow("no numbers") << QStringList() << QRect(0, 0, 400, 200);
        QTest::newRow("letters") << QStringList{"a", "b", "c", "d"} << QRect(0, 0, 400, 200);
        // Sizes must be above zero, so 0 becomes 400 and -5 becomes 200; offsets may be negative,
        // as in the second row.
        QTest::newRow("zero and negative sizes") << QStringList{"1", "2", "0", "-5"} << QRect(1, 2, 400, 200);
        // Each value falls back on its own: x becomes 0, while 2, 3 and 4 are kept.
        QTest::newRow("hexadecimal is no decimal") << QStringList{"0x10", "2", "3", "4"} << QRect(0, 2, 3, 4);
    }

    void geometry()
    {
        QFETCH(QStringList, values);
        QFETCH(QRect, expected);
        const UserAssistGeometry g = UserAssistGeometry::fromWindowValues(values);
        QCOMPARE(QRect(g.x, g.y, g.width, g.height), expected);
    }

    void writeKeepsTheTexts()
    {
        TestAppDir dir;
        dir.write("help/t.help",
            "[a]\nwindow=1, 2, 3, 4\nt1=\"<a href='help/x.html'>リンク</a>; 続き\"\nt2=A, B\n[b]\nwindow=5,5,5,5\n");
        const QString path = dir.path() + "help/t.help";
        // Taken before the write, so that the texts are compared with what the reader made of the
        // same file, not with a copy of its quoting rules.
        const UserAssistFileContent before = UserAssistFile::read(path, kBorder, kBack, kText);

        UserAssistGeometry g;
        g.x = -12;
        g.y = 34;
        g.width = 250;
        g.height = 90;
        QVERIFY(UserAssistFile::writeGeometry(path, "a", g));

        const UserAssistFileContent after = UserAssistFile::read(path, kBorder, kBack, kText);
        // Ends the test if a group got lost, before the items are indexed. Groups come in name
        // order, so item 0 is a, the changed one, and item 1 is b, which must stay as it was.
        QCOMPARE(after.items.size(), 2);
        QCOMPARE(after.items[0].window, (QStringList{"-12", "34", "250", "90"}));
        QCOMPARE(after.items[0].texts, before.items[0].texts);
        QCOMPARE(after.items[1].window, before.items[1].window);
    }

    void writeFailureIsReported()
    {
        // A folder in the path that is a file: no rights let anybody write there.
        TestAppDir dir;
        dir.write("help", "not a folder");
        UserAssistGeometry g;
        QVERIFY(!UserAssistFile::writeGeometry(dir.path() + "help/t.help", "a", g));
    }
};

QTEST_MAIN(TestUserAssistFile)
#include "tst_userassistfile.moc"

/*
 * Checks how folder entries and file paths are spelled, with tables of input and expected text. Qt
 * Test pairs each slot with the slot of the same name plus "_data": the data slot fills the rows,
 * then the test slot runs once per row and fetches its columns by name. The folder tests expect
 * one spelling per folder, ending in a slash. The line tests turn a path into one line of text and
 * back, and feed the reader broken lines as well.
 */
#include "search/grep/greppath.h"

#include <QDir>
#include <QtTest>

// How the grep panel, its logs and the engine spell the folders of a path list.
class TestGrepPath : public QObject
{
    Q_OBJECT
private slots:
    void folderList_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("folders");
        QTest::newRow("slash added") << QStringList{"/a", "/b/"} << QStringList{"/a/", "/b/"};
        QTest::newRow("empty entries dropped") << QStringList{"", "/a", ""} << QStringList{"/a/"};
        // "/b" and "/b/" count as one folder, so entries are compared by their finished spelling:
        // four entries give two.
        QTest::newRow("repeats once, first place kept")
            << QStringList{"/b", "/a/", "/b/", "/a"} << QStringList{"/b/", "/a/"};
        QTest::newRow("japanese") << QStringList{QStringLiteral("/作業")} << QStringList{QStringLiteral("/作業/")};
        QTest::newRow("nothing") << QStringList{} << QStringList{};
    }

    void folderList()
    {
        QFETCH(QStringList, entries);
        QFETCH(QStringList, folders);
        // The leading :: is needed, because the slot of the same name hides the free function
        // inside the class.
        QCOMPARE(::folderList(entries), folders);
    }

    void grepFolder_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("folder");
        QTest::newRow("absolute") << "/a/b" << "/a/b/";
        QTest::newRow("backslashes") << "/a\\b\\" << "/a/b/";
        QTest::newRow("cleaned") << "/a/./c/../b//" << "/a/b/";
        QTest::newRow("relative") << "x/y" << QDir::currentPath() + "/x/y/";
    }

    void grepFolder()
    {
        QFETCH(QString, path);
        QFETCH(QString, folder);
        QCOMPARE(::grepFolder(path), folder);
    }

    // A file path as one line of a result text: what would break the line is
    // escaped, and reading the line gives that very path back.
    void pathLine_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("line");
        QTest::newRow("plain") << "/w/a.txt" << "/w/a.txt";
        QTest::newRow("backslash alone stays") << "/w/a\\nb.txt" << "/w/a\\nb.txt";
        QTest::newRow("japanese") << QStringLiteral("/作業/検索.txt") << QStringLiteral("/作業/検索.txt");
        QTest::newRow("line feed") << "/w/a\nb.txt" << "\"/w/a\\nb.txt\"";
        // Once a line is quoted, its own backslashes are doubled too. That keeps a backslash
        // followed by n apart from an escaped line feed.
        QTest::newRow("line feed beside a backslash n")
            << "/w/a\\n\nb.txt" << "\"/w/a\\\\n\\nb.txt\"";
        QTest::newRow("carriage return and tab") << "/w/a\r\tb" << "\"/w/a\\r\\tb\"";
        QTest::newRow("quote inside") << "/w/\"a\"\n" << "\"/w/\\\"a\\\"\\n\"";
        // Nothing here breaks the line, yet it is quoted: left bare, it would be read back as a
        // quoted line and lose its quotes.
        QTest::newRow("leading quote") << "\"a\"" << "\"\\\"a\\\"\"";
        QTest::newRow("other control") << QString("/w/a") + QChar(0x1B) + "b" << "\"/w/a\\u001bb\"";
        QTest::newRow("line separator") << QString("/w/a") + QChar(0x2028) + "b" << "\"/w/a\\u2028b\"";
    }

    void pathLine()
    {
        QFETCH(QString, path);
        QFETCH(QString, line);
        QCOMPARE(grepPathLine(path), line);
        QCOMPARE(grepPathFromLine(line), path);
    }

    void malformedQuotedLineIsAPlainPath_data()
    {
        QTest::addColumn<QString>("line");
        QTest::newRow("lone quote") << "\"";
        QTest::newRow("unknown escape") << "\"/w/a\\qb\"";
        QTest::newRow("short unicode escape") << "\"/w/a\\u12\"";
        QTest::newRow("bare quote inside") << "\"/w/a\"b\"";
        QTest::newRow("open quote") << "\"/w/a";
    }

    void malformedQuotedLineIsAPlainPath()
    {
        QFETCH(QString, line);
        // A line that does not parse fully as a quoted one comes back whole, opening quote
        // included.
        QCOMPARE(grepPathFromLine(line), line);
    }
};

QTEST_GUILESS_MAIN(TestGrepPath)
#include "tst_greppath.moc"

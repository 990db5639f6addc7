/*
 * Checks the text form of a file history entry and the list operations on such texts. Most tests
 * take the entry from example(), change some fields, send it through ToText and FromText and
 * compare what comes back. The list tests work on a plain QStringList of these texts, where a
 * later index means a newer entry. No state is shared: each test builds its own entries and lists,
 * so their order does not matter.
 */
#include "app/filehistory.h"

#include <QtTest>

class TestFileHistory : public QObject
{
    Q_OBJECT

private:
    // Returned by value, so a test can change its copy freely. The numbers differ from each other
    // so that two swapped fields show up in a comparison; siori slots from 2 on are left unset and
    // must come out as zeros.
    static FileHistoryEntry example()
    {
        FileHistoryEntry e;
        e.path = QStringLiteral("/home/u/memo.txt");
        e.line = 12;
        e.column = 5;
        e.sioriLine[0] = 3;
        e.sioriColumn[0] = 1;
        e.sioriLine[1] = 40;
        e.sioriColumn[1] = 9;
        e.codeset = 13;
        e.lineBreak = 2;
        return e;
    }

private slots:
    void entryTextHasTheFixedFields()
    {
        const QString text = example().ToText();
        QCOMPARE(text,
            QStringLiteral("/home/u/memo.txt.") + "00000120005" + "00000030001" + "00000400009" + "00000000000"
                + "00000000000" + "00000000000" + "13" + "2");
        // Six pairs of 11 digits, plus 2 and 1, make 69.
        QCOMPARE(text.size() - text.lastIndexOf('.') - 1, 69);
    }

    void entryReadsBack()
    {
        FileHistoryEntry read;
        QVERIFY(FileHistoryEntry::FromText(example().ToText(), read));
        const FileHistoryEntry e = example();
        QCOMPARE(read.path, e.path);
        QCOMPARE(read.line, 12);
        QCOMPARE(read.column, 5);
        QCOMPARE(read.sioriLine[1], 40);
        QCOMPARE(read.sioriColumn[1], 9);
        QCOMPARE(read.sioriLine[2], 0);
        QCOMPARE(read.codeset, 13);
        QCOMPARE(read.lineBreak, 2);
    }

    void pathKeepsItsDots()
    {
        FileHistoryEntry e = example();
        // Only the last dot separates the path from the digits, so a split at the first one would
        // cut this path at "/srv/app-1".
        e.path = QStringLiteral("/srv/app-1.2.3/release.notes.v2.txt");
        FileHistoryEntry read;
        QVERIFY(FileHistoryEntry::FromText(e.ToText(), read));
        QCOMPARE(read.path, e.path);
        QCOMPARE(FileHistoryEntry::PathOf(e.ToText()), e.path);
    }

    // Numbers wider than their field would push every later field along
    // and corrupt the entry; they are clamped to the field.
    void overflowingNumbersAreClamped()
    {
        FileHistoryEntry e = example();
        // Eight digits for a field of seven, then six for a field of four; the negative column
        // below must become 0, as a minus sign has no place among the digits.
        e.line = 12345678;
        e.column = 123456;
        e.sioriLine[0] = 99999999;
        e.sioriColumn[3] = -7;
        const QString text = e.ToText();
        QCOMPARE(text.size() - text.lastIndexOf('.') - 1, 69);
        FileHistoryEntry read;
        QVERIFY(FileHistoryEntry::FromText(text, read));
        QCOMPARE(read.line, FileHistoryEntry::MaxLine);
        QCOMPARE(read.column, FileHistoryEntry::MaxColumn);
        QCOMPARE(read.sioriLine[0], FileHistoryEntry::MaxLine);
        QCOMPARE(read.sioriColumn[3], 0);
        QCOMPARE(read.sioriLine[1], 40);
        QCOMPARE(read.codeset, 13);
        QCOMPARE(read.lineBreak, 2);
    }

    void codesOutOfRangeAreWrittenAsZero()
    {
        FileHistoryEntry e = example();
        // One above the 13 that the other tests see kept.
        e.codeset = 14;
        e.lineBreak = -1;
        FileHistoryEntry read;
        QVERIFY(FileHistoryEntry::FromText(e.ToText(), read));
        QCOMPARE(read.codeset, 0);
        QCOMPARE(read.lineBreak, 0);
    }

    void fieldsThatAreNoNumberReadAsZero()
    {
        FileHistoryEntry read;
        // The digits are cut by position: 0000012 is the line, x005 is no number and gives column
        // 0, and the fields past the end of the text give 0 too.
        QVERIFY(FileHistoryEntry::FromText(QStringLiteral("/a/b.0000012x005"), read));
        QCOMPARE(read.path, QStringLiteral("/a/b"));
        QCOMPARE(read.line, 12);
        QCOMPARE(read.column, 0);
        QCOMPARE(read.sioriLine[0], 0);
        QVERIFY(!FileHistoryEntry::FromText(QStringLiteral("no dot here"), read));
    }

    void pathsDifferingInCaseAreDifferentFiles()
    {
        QStringList list;
        FileHistoryEntry upper = example();
        upper.path = QStringLiteral("/tmp/A.txt");
        FileHistoryEntry lower = example();
        lower.path = QStringLiteral("/tmp/a.txt");
        lower.line = 99;
        FileHistoryEntry::Add(list, upper, 100);
        FileHistoryEntry::Add(list, lower, 100);
        QCOMPARE(list.size(), 2);
        FileHistoryEntry read;
        QVERIFY(FileHistoryEntry::FromText(list.at(FileHistoryEntry::Find(list, upper.path)), read));
        QCOMPARE(read.line, 12);
        QCOMPARE(FileHistoryEntry::Find(list, QStringLiteral("/tmp/a.TXT")), -1);
    }

    void findTakesTheNewestAndNeverAnEmptyPath()
    {
        const QStringList list{QStringLiteral("/x.0"), QStringLiteral("/y.0"), QStringLiteral("/x.1")};
        QCOMPARE(FileHistoryEntry::Find(list, QStringLiteral("/x")), 2);
        QCOMPARE(FileHistoryEntry::Find(list, QString()), -1);
    }

    void addKeepsTheMaximum()
    {
        QStringList list;
        for (const char* name : {"/1", "/2", "/3"}) {
            FileHistoryEntry e = example();
            e.path = QString::fromLatin1(name);
            FileHistoryEntry::Add(list, e, 3);
        }
        // Adding a known path moves it to the end instead of storing it twice: /1, /2, /3 becomes
        // /1, /3, /2.
        FileHistoryEntry again = example();
        again.path = QStringLiteral("/2");
        FileHistoryEntry::Add(list, again, 3);
        QCOMPARE(list.size(), 3);
        QCOMPARE(FileHistoryEntry::PathOf(list.at(0)), QStringLiteral("/1"));
        QCOMPARE(FileHistoryEntry::PathOf(list.at(2)), QStringLiteral("/2"));

        // A new path in a full list pushes out the oldest at index 0, leaving /3, /2, /4.
        FileHistoryEntry fourth = example();
        fourth.path = QStringLiteral("/4");
        FileHistoryEntry::Add(list, fourth, 3);
        QCOMPARE(list.size(), 3);
        QCOMPARE(FileHistoryEntry::PathOf(list.at(0)), QStringLiteral("/3"));
        QCOMPARE(FileHistoryEntry::PathOf(list.at(2)), QStringLiteral("/4"));
    }
};

QTEST_GUILESS_MAIN(TestFileHistory)
#include "tst_filehistory.moc"

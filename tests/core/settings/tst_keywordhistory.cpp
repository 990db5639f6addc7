/*
 * Checks the list of search keywords, each with case, word and regexp flags, that is kept in
 * keywordhistory.ini. The tests build a KeywordHistory on a fresh TestAppDir, fill it by Load or
 * Add, and compare its entries as short strings made by describe(). Order matters throughout:
 * index 0 is the newest entry and is stored under key 001. The save tests read the file back
 * through QSettings and through a second KeywordHistory, so that the first object's memory cannot
 * hide a wrong file.
 */
#include "core/settings/keywordhistory.h"
#include "common/fifoguard.h"
#include "common/testenv.h"

#include <QComboBox>
#include <QSettings>
#include <QtTest>

namespace {

// Entries as "flags:keyword" with the flags case, word, regexp ("101:abc").
QStringList describe(const QList<KeywordHistoryEntry>& entries)
{
    QStringList out;
    // The keyword goes in last, so a "%1" inside it is not taken for a place marker by a later
    // arg().
    for (const KeywordHistoryEntry& e : entries)
        out << QStringLiteral("%1%2%3:%4").arg(int(e.caseOption)).arg(int(e.word)).arg(int(e.regexp)).arg(e.keyword);
    return out;
}

KeywordHistory filled(const TestAppDir& dir, const QStringList& keywords)
{
    KeywordHistory h(100, dir.path());
    // Each Add puts its keyword at the front, so going from last to first leaves the list in the
    // given order: for {a, b}, b is added first and a then goes before it.
    for (int i = keywords.size() - 1; i >= 0; --i)
        h.Add(keywords[i], false, false, false, 0);
    return h;
}

}  // namespace

class TestKeywordHistory : public QObject
{
    Q_OBJECT

private slots:
    void load_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QStringList>("expected");

        // The first three characters of a value are the flags and the rest is the keyword:
        // "011def" is word and regexp on, case off, keyword "def".
        QTest::newRow("flags in file order")
            << QByteArray("[keyword]\n001=100abc\n002=011def\n003=000ghi\n") << 100
            << QStringList{"100:abc", "011:def", "000:ghi"};
        QTest::newRow("missing 003 ends the loading")
            << QByteArray("[keyword]\n001=000a\n002=000b\n004=000d\n005=000e\n") << 100
            << QStringList{"000:a", "000:b"};
        // The key 001 exists, so its useless value is only skipped. A missing key, as in the row
        // above, ends the reading.
        QTest::newRow("options without keyword skipped, later keys read")
            << QByteArray("[keyword]\n001=100\n002=010abc\n") << 100 << QStringList{"010:abc"};
        QTest::newRow("short value skipped") << QByteArray("[keyword]\n001=1\n002=000x\n") << 100
                                             << QStringList{"000:x"};
        QTest::newRow("other flag characters are off") << QByteArray("[keyword]\n001=x1yk\n") << 100
                                                       << QStringList{"010:k"};
        // The quotes are ini notation that protects the outer blanks; they do not become part of
        // the keyword.
        QTest::newRow("blanks kept in the keyword") << QByteArray("[keyword]\n001=000\"  a \"\n") << 100
                                                    << QStringList{"000:  a "};
        QTest::newRow("maximum limits the reading")
            << QByteArray("[keyword]\n001=000a\n002=000b\n003=000c\n") << 2 << QStringList{"000:a", "000:b"};
        QTest::newRow("maximum 0 reads nothing") << QByteArray("[keyword]\n001=000a\n") << 0 << QStringList();
        QTest::newRow("escaped non-ASCII") << QByteArray("[keyword]\n001=100\\x691c\\x7d22\n") << 100
                                           << QStringList{QStringLiteral("100:検索")};
        // An empty byte array stands for no file at all: load() then writes none.
        QTest::newRow("no file") << QByteArray() << 100 << QStringList();
    }

    void load()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, maximum);
        QFETCH(QStringList, expected);
        TestAppDir dir;
        if (!file.isEmpty())
            dir.write("keywordhistory.ini", file);
        KeywordHistory h(maximum, dir.path());
        h.Load();
        QCOMPARE(describe(h.entries()), expected);
    }

    // Both programs read the history at their start: a FIFO in its place is
    // left unread and named.
    void fifoHistoryIsRefused()
    {
        TestAppDir dir;
        FifoGuard fifo(dir.path() + "keywordhistory.ini", "[keyword]\n001=000a\n");
        QVERIFY(fifo.made());
        KeywordHistory h(100, dir.path());
        const RegularFile::ReadResult loaded = h.Load();
        QVERIFY(!fifo.finish());
        QVERIFY(h.entries().isEmpty());
        QVERIFY(loaded.refused());
        QVERIFY2(loaded.message().contains(dir.path() + "keywordhistory.ini"), qPrintable(loaded.message()));
    }

    void loadStopsAtTheMaximumOfALongFile()
    {
        TestAppDir dir;
        QByteArray file("[keyword]\n");
        // Keys are padded to three digits, so i = 7 gives the line "007=000k7".
        for (int i = 1; i <= 80; ++i)
            file += QStringLiteral("%1=000k%2\n").arg(i, 3, 10, QLatin1Char('0')).arg(i).toLatin1();
        dir.write("keywordhistory.ini", file);
        KeywordHistory h(50, dir.path());
        h.Load();
        QCOMPARE(h.entries().size(), 50);
        QCOMPARE(h.entries().last().keyword, QString("k50"));
        // Additions may still grow the list to the limit.
        for (int i = 0; i < 70; ++i)
            h.Add(QStringLiteral("new%1").arg(i), false, false, false, 0);
        // 50 loaded and 70 added would make 120. The list stops at AddLimit, so the maximum of 50
        // bounds the reading only, not later additions.
        QCOMPARE(h.entries().size(), KeywordHistory::AddLimit);
    }

    void add_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<int>("position");
        QTest::addColumn<QStringList>("after");

        // The starting entries have all flags off, while add() adds with case and regexp on, so
        // the prefix "101:" marks the entry that was added or moved.
        const QStringList abc{"000:a", "000:b", "000:c"};
        QTest::newRow("new at the front") << abc << "x" << 0 << QStringList{"101:x", "000:a", "000:b", "000:c"};
        QTest::newRow("new at position 2") << abc << "x" << 2 << QStringList{"000:a", "000:b", "101:x", "000:c"};
        QTest::newRow("negative position is the front")
            << abc << "x" << -5 << QStringList{"101:x", "000:a", "000:b", "000:c"};
        QTest::newRow("position past the end appends")
            << abc << "x" << 99 << QStringList{"000:a", "000:b", "000:c", "101:x"};
        QTest::newRow("existing moves with the new options")
            << abc << "c" << 0 << QStringList{"101:c", "000:a", "000:b"};
        // The old entry is taken out before the position is applied: without a the list is b, c,
        // and position 2 is its end.
        QTest::newRow("existing moved to position 2 of the shorter list")
            << abc << "a" << 2 << QStringList{"000:b", "000:c", "101:a"};
        QTest::newRow("other letter case is another keyword")
            << abc << "A" << 0 << QStringList{"101:A", "000:a", "000:b", "000:c"};
        QTest::newRow("into an empty list") << QStringList() << "x" << 3 << QStringList{"101:x"};
    }

    void add()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, keyword);
        QFETCH(int, position);
        QFETCH(QStringList, after);
        TestAppDir dir;
        KeywordHistory h(100, dir.path());
        // mid(4) cuts off the "000:" prefix, and the current size as position appends, which keeps
        // the order of the row.
        for (const QString& b : before)
            h.Add(b.mid(4), false, false, false, h.entries().size());
        h.Add(keyword, true, false, true, position);
        QCOMPARE(describe(h.entries()), after);
    }

    void the101stKeywordDropsTheOldest()
    {
        TestAppDir dir;
        KeywordHistory h(100, dir.path());
        // Every keyword goes to the front, so k1, the oldest, ends up last and is the one the next
        // addition pushes out.
        for (int i = 1; i <= 100; ++i)
            h.Add(QStringLiteral("k%1").arg(i), false, false, false, 0);
        QCOMPARE(h.entries().size(), 100);
        QCOMPARE(h.entries().last().keyword, QString("k1"));
        h.Add("k101", false, false, false, 0);
        QCOMPARE(h.entries().size(), 100);
        QCOMPARE(h.entries().first().keyword, QString("k101"));
        QCOMPARE(h.entries().last().keyword, QString("k2"));
    }

    void find()
    {
        TestAppDir dir;
        KeywordHistory h(100, dir.path());
        h.Add("Foo", true, false, true, 0);
        // This goes to the front and moves "Foo" to index 1, which is the index Find returns
        // below.
        h.Add(" foo ", false, true, false, 0);

        KeywordHistoryEntry entry;
        QCOMPARE(h.Find("Foo", entry), 1);
        QCOMPARE(entry.keyword, QString("Foo"));
        QVERIFY(entry.caseOption && !entry.word && entry.regexp);
        QCOMPARE(h.Find(" foo ", entry), 0);
        QVERIFY(entry.word);

        // "foo" differs from "Foo" in case and from " foo " in blanks, so nothing matches. A miss
        // returns -1 and must leave the caller's entry as it was.
        KeywordHistoryEntry untouched;
        untouched.keyword = "mark";
        QCOMPARE(h.Find("foo", untouched), -1);
        QCOMPARE(untouched.keyword, QString("mark"));
    }

    void keywordListTrimsAndDropsBlanks()
    {
        TestAppDir dir;
        KeywordHistory h = filled(dir, {"  a b ", "   ", "c", "\t"});
        QCOMPARE(h.KeywordList(), (QStringList{"a b", "c"}));
        // Trimming and dropping happen only in the returned list; the blank entries remain stored.
        QCOMPARE(h.entries().size(), 4);
    }

    void fillComboBoxShowsTheStoredKeywords()
    {
        TestAppDir dir;
        KeywordHistory h = filled(dir, {" a ", "  ", "b"});
        QComboBox box;
        box.addItem("old");
        h.FillComboBox(&box);
        // Three items, not four: "old" is cleared first. Unlike KeywordList, the box shows blanks
        // as they are stored.
        QCOMPARE(box.count(), 3);
        QCOMPARE(box.itemText(0), QString(" a "));
        QCOMPARE(box.itemText(1), QString("  "));
        QCOMPARE(box.itemText(2), QString("b"));
    }

    void saveWritesEveryEntryInOrder()
    {
        TestAppDir dir;
        KeywordHistory h(100, dir.path());
        // Each Add goes to the front, so the last one, "re.*", is saved as 001 and "plain" as 003.
        h.Add("plain", false, false, false, 0);
        h.Add(QStringLiteral("日本語 "), true, true, false, 0);
        h.Add("re.*", false, false, true, 0);
        QVERIFY(h.Save().ok());

        QSettings ini(dir.path() + "keywordhistory.ini", QSettings::IniFormat);
        QCOMPARE(ini.value("keyword/001").toString(), QString("001re.*"));
        QCOMPARE(ini.value("keyword/002").toString(), QStringLiteral("110日本語 "));
        QCOMPARE(ini.value("keyword/003").toString(), QString("000plain"));
        // No text codec: the file itself stays ASCII.
        const QByteArray bytes = dir.read("keywordhistory.ini");
        QVERIFY(std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; }));

        KeywordHistory back(100, dir.path());
        back.Load();
        QCOMPARE(describe(back.entries()), describe(h.entries()));
    }

    // A shorter list (a raised limit, another instance) leaves no stale
    // entries behind that would come back at the next start.
    void saveRemovesEntriesBeyondTheList()
    {
        TestAppDir dir;
        QByteArray file("[keyword]\n");
        for (int i = 1; i <= 8; ++i)
            file += QStringLiteral("%1=000old%2\n").arg(i, 3, 10, QLatin1Char('0')).arg(i).toLatin1();
        file += "[other]\nkeep=1\n";
        dir.write("keywordhistory.ini", file);

        // Of the eight stored entries five are loaded, and one addition makes six. The save has to
        // write 001 to 006 and remove 007 and 008.
        KeywordHistory h(5, dir.path());
        h.Load();
        QCOMPARE(h.entries().size(), 5);
        h.Add("new", false, false, false, 0);
        QVERIFY(h.Save().ok());

        // A maximum far above the eight old entries, so that a stale one would be read and show up
        // here.
        KeywordHistory back(1000, dir.path());
        back.Load();
        QCOMPARE(back.KeywordList(), (QStringList{"new", "old1", "old2", "old3", "old4", "old5"}));
        QSettings ini(dir.path() + "keywordhistory.ini", QSettings::IniFormat);
        QCOMPARE(ini.value("other/keep").toString(), QString("1"));
        QVERIFY(!ini.contains("keyword/007"));
    }

    void saveFailureIsReported()
    {
        TestAppDir dir;
        // "plain" is a regular file, so the folder "plain/" cannot exist or be created and the
        // save has to fail.
        dir.write("plain", "x");
        KeywordHistory h(100, dir.path() + "plain/");
        h.Add("k", false, false, false, 0);
        const IniWriteResult r = h.Save();
        QVERIFY(!r.ok());
        QCOMPARE(r.path, dir.path() + "plain/keywordhistory.ini");
    }

    void defaultFolderIsTheProgramFolder()
    {
        TestAppDir dir;
        // No folder is given, so the path has to come from the program folder, which is that of
        // the TestAppDir made before.
        KeywordHistory h(100);
        QCOMPARE(h.filePath(), dir.path() + "keywordhistory.ini");
    }
};

// QTEST_MAIN creates the application object that the QComboBox test needs.
QTEST_MAIN(TestKeywordHistory)
#include "tst_keywordhistory.moc"

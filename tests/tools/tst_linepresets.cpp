// The presets of the sort and uniq keys: codes, names and the list.

#include "tools/linepresets.h"

#include <QtTest>

using namespace LinePresets;

// A preset is one string: the name, a dot and a tail of fixed width that holds the keys and flags.
// The tests encode options, decode them again, and keep such strings in a list through Push and
// Names. Because the tail's width is fixed, a name is found by cutting from the end and may hold
// dots itself.
class TestLinePresets : public QObject
{
    Q_OBJECT

private slots:
    void defaults()
    {
        // Three keys of 4 + 4 + 1 characters and one for the case flag make 28. Uniq has no
        // descending flag per key, which leaves 3 * 8 + 1 = 25.
        QCOMPARE(EncodeSort("lineall", LineTools::SortOptions()), QString("lineall.") + QString(28, '0'));
        QCOMPARE(EncodeUniq("lineall", LineTools::UniqOptions()), QString("lineall.") + QString(25, '0'));
    }

    void csvRoundTrip()
    {
        LineTools::SortOptions sort;
        sort.keys[0] = {5, 3};
        sort.descending[0] = true;
        sort.keys[1] = {12, 10};
        sort.ignoreCase = true;
        const QString entry = EncodeSort("csv", sort);
        // Read as 0005 0003 1, then 0012 0010 0, then 0000 0000 0, and last 1 for ignoring case.
        QCOMPARE(entry, QString("csv.0005000310012001000000000001"));
        const SortPreset back = DecodeSort(entry);
        QCOMPARE(back.name, QString("csv"));
        QCOMPARE(back.options.keys[1].start, 12);
        QCOMPARE(back.options.keys[1].length, 10);
        QVERIFY(back.options.descending[0]);
        QVERIFY(!back.options.descending[1]);
        QVERIFY(back.options.ignoreCase);

        LineTools::UniqOptions uniq;
        uniq.keys = sort.keys;
        uniq.ignoreCase = true;
        const QString uniqEntry = EncodeUniq("csv", uniq);
        QCOMPARE(uniqEntry, QString("csv.0005000300120010000000001"));
        const UniqPreset u = DecodeUniq(uniqEntry);
        QCOMPARE(u.options.keys[1].start, 12);
        QCOMPARE(u.options.keys[1].length, 10);
        QVERIFY(u.options.ignoreCase);
    }

    void negativeAndDottedNames()
    {
        LineTools::SortOptions sort;
        sort.keys[0] = {-5, 999};
        const QString entry = EncodeSort("a.b", sort);
        // SortTail counts the dot as well as the 28 characters. A negative start must not widen
        // its field, or every later field would be read from the wrong place.
        QCOMPARE(entry.size(), 3 + SortTail);
        const SortPreset back = DecodeSort(entry);
        QCOMPARE(back.name, QString("a.b"));
        QCOMPARE(back.options.keys[0].start, -5);
        QCOMPARE(back.options.keys[0].length, 999);
    }

    void fieldLimits()
    {
        // A field is four characters wide and a minus sign takes one of them, hence the uneven
        // limits.
        QVERIFY(Fits(-999));
        QVERIFY(Fits(9999));
        QVERIFY(!Fits(10000));
        QVERIFY(!Fits(-1000));
    }

    void shortEntryReadsAsFarAsItGoes()
    {
        // Text shorter than a tail is taken whole as the name, and the options keep their
        // defaults.
        const UniqPreset p = DecodeUniq("abc");
        QCOMPARE(p.name, QString("abc"));
        QCOMPARE(p.options.keys[0].length, 0);
        QVERIFY(!p.options.ignoreCase);
    }

    void namesAreComparedLiterally()
    {
        // As a pattern, "a.b" would also match "axb", and cutting at the first dot would confuse
        // it with "a". Push has to replace just the exact name and move it to the front.
        QStringList list{EncodeSort("axb", {}), EncodeSort("a", {}), EncodeSort("a.b", {})};
        LineTools::SortOptions changed;
        changed.keys[0] = {1, 1};
        Push(list, "a.b", EncodeSort("a.b", changed), SortTail);
        QCOMPARE(Names(list, SortTail), (QStringList{"a.b", "axb", "a"}));
        QCOMPARE(DecodeSort(list.first()).options.keys[0].length, 1);
    }

    void listKeepsFifty()
    {
        QStringList list;
        // Names 0 to 50 are 51 entries, so the last push drops the oldest one, "0".
        for (int i = 0; i < 51; ++i)
            Push(list, QString::number(i), EncodeUniq(QString::number(i), {}), UniqTail);
        QCOMPARE(list.size(), 50);
        QCOMPARE(Names(list, UniqTail).first(), QString("50"));
        QVERIFY(!Names(list, UniqTail).contains("0"));
    }

    void emptyNameIsKept()
    {
        QStringList list;
        Push(list, "", EncodeUniq("", {}), UniqTail);
        QCOMPARE(Names(list, UniqTail), QStringList{""});
        QVERIFY(list.first().startsWith('.'));
    }
};

QTEST_GUILESS_MAIN(TestLinePresets)
#include "tst_linepresets.moc"

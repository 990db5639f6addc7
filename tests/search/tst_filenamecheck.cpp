/*
 * Runs file names against masks from a table and checks that a copied FileNameCheck decides like
 * its source. A mask is a list of parts separated by blanks, and a name passes when one part fits
 * the whole of it, in either case of letters. A caret turns the answer round for the entire list.
 */
#include "search/grep/filenamecheck.h"

#include <QtTest>

class TestFileNameCheck : public QObject
{
    Q_OBJECT
private slots:
    void match_data();
    void match();
    void copiesMatchAlike();
};

void TestFileNameCheck::match_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("expected");

    QTest::newRow("star-dot-star, dotted") << "*.*" << "a.txt" << true;
    // "*.*" stands for every file, so the dot is not required.
    QTest::newRow("star-dot-star, no dot") << "*.*" << "Makefile" << true;
    QTest::newRow("empty mask is every file") << "" << "Makefile" << true;
    QTest::newRow("empty mask, dotted") << "" << "x.cpp" << true;
    QTest::newRow("one extension") << "*.cpp" << "main.cpp" << true;
    QTest::newRow("extension in upper case") << "*.cpp" << "MAIN.CPP" << true;
    QTest::newRow("mask in upper case") << "*.CPP" << "main.cpp" << true;
    QTest::newRow("other extension") << "*.cpp" << "main.h" << false;
    QTest::newRow("extension as a prefix only") << "*.c" << "main.cpp" << false;
    QTest::newRow("second part") << "*.cpp *.h" << "main.h" << true;
    QTest::newRow("neither part") << "*.cpp *.h" << "notes.txt" << false;
    QTest::newRow("question mark") << "f?.txt" << "f1.txt" << true;
    QTest::newRow("question mark, two") << "f?.txt" << "f12.txt" << false;
    QTest::newRow("whole name, not the folder") << "*.txt" << "a.txt.bak" << false;
    QTest::newRow("inverted, named part") << "^*.bak" << "a.bak" << false;
    QTest::newRow("inverted, other name") << "^*.bak" << "a.txt" << true;
    // The caret stands at the second part but inverts the first as well: "x.o" fits "*.o" and is
    // refused.
    QTest::newRow("caret anywhere inverts") << "*.o ^*.a" << "x.o" << false;
    QTest::newRow("caret anywhere, other") << "*.o ^*.a" << "x.c" << true;
    // As "*.*" takes every name, its inversion refuses even one without a dot.
    QTest::newRow("inverted star-dot-star") << "^*.*" << "Makefile" << false;
    // The empty part between two blanks must not keep the part after it from being tried.
    QTest::newRow("double blank keeps working") << "*.h  *.c" << "x.c" << true;
}

void TestFileNameCheck::match()
{
    QFETCH(QString, mask);
    QFETCH(QString, name);
    QFETCH(bool, expected);
    FileNameCheck check;
    check.setMask(mask);
    QCOMPARE(check.match(name), expected);
}

void TestFileNameCheck::copiesMatchAlike()
{
    FileNameCheck check;
    check.setMask("^*.bak *.tmp");
    const FileNameCheck copy = check;
    QCOMPARE(copy.masks(), check.masks());
    QVERIFY(copy.inverted());
    // "x.BAK" fits "*.bak" despite its case, and the copied inversion turns that into a refusal.
    QVERIFY(!copy.match("x.BAK"));
    QVERIFY(copy.match("x.txt"));
}

QTEST_GUILESS_MAIN(TestFileNameCheck)
#include "tst_filenamecheck.moc"

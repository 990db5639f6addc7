// A name from outside made absolute names the file the kernel opens under
// it: ".." after a linked folder leads to the parent of the link's target.

#include "platform/absolutename.h"
#include "common/files.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestAbsoluteName : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString base;  // the fixture's folder, without links

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        base = QFileInfo(dir.path()).canonicalFilePath();
        QVERIFY(writeFile(base + "/real/sub/s.txt", "SUB\n"));
        QVERIFY(writeFile(base + "/real/sub/deeper/d.txt", "DEEPER\n"));
        QVERIFY(writeFile(base + "/real/g.txt", "REAL\n"));
        QVERIFY(writeFile(base + "/g.txt", "LOCAL\n"));
        QVERIFY(QFile::link("real/sub", base + "/L"));
        QVERIFY(QFile::link("L", base + "/L2"));
        QVERIFY(QFile::link("real/sub/../sub", base + "/M"));
        QVERIFY(QFile::link(base + "/real/sub", base + "/A"));
        QVERIFY(QFile::link("nowhere/else", base + "/dangling"));
    }

    void absoluteName_data()
    {
        QTest::addColumn<QString>("name");      // "@" stands for the fixture's folder
        QTest::addColumn<QString>("expected");  // the same
        QTest::newRow("relative name") << "g.txt" << "@/g.txt";
        QTest::newRow("dot parts and double slashes") << "./real//./g.txt" << "@/real/g.txt";
        QTest::newRow("parent of a real folder") << "real/sub/../g.txt" << "@/real/g.txt";
        QTest::newRow("parent after a linked folder") << "L/../g.txt" << "@/real/g.txt";
        QTest::newRow("two parents after a linked folder") << "L/../../g.txt" << "@/g.txt";
        QTest::newRow("parent after a link to a link") << "L2/../g.txt" << "@/real/g.txt";
        QTest::newRow("link whose target holds a parent") << "M/../g.txt" << "@/real/g.txt";
        QTest::newRow("link with an absolute target") << "A/../g.txt" << "@/real/g.txt";
        QTest::newRow("absolute name with a linked folder") << "@/L/../g.txt" << "@/real/g.txt";
        QTest::newRow("link without a parent after it stays") << "L/s.txt" << "@/L/s.txt";
        // Only the part the ".." follows is looked at: a link before it
        // stays as the name gave it.
        QTest::newRow("link before a real folder and its parent stays") << "L/deeper/../s.txt" << "@/L/s.txt";
        QTest::newRow("link as the last part stays") << "L" << "@/L";
        QTest::newRow("missing folder before a parent") << "none/../g.txt" << "@/g.txt";
        QTest::newRow("dangling link before a parent") << "dangling/../g.txt" << "@/g.txt";
        QTest::newRow("parent of the root") << "/../x" << "/x";
        // "tavrin .." in a folder at the root.
        QTest::newRow("parent of a missing folder at the root") << "/nonexistent-top/.." << "/";
        QTest::newRow("parent of a folder at the root") << "/tmp/.." << "/";
        QTest::newRow("empty name") << "" << "";
    }

    void absoluteName()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        name.replace('@', base);
        expected.replace('@', base);
        const QString absolute = Platform::absoluteName(name, base);
        QCOMPARE(absolute, expected);
        // Where the kernel opens the name as given, it reads the same file
        // under the absolute one.
        const QString given = name.startsWith('/') ? name : base + '/' + name;
        if (!name.isEmpty() && readFile(given) != "<missing>")
            QCOMPARE(readFile(absolute), readFile(given));
    }
};

QTEST_GUILESS_MAIN(TestAbsoluteName)
#include "tst_absolutename.moc"

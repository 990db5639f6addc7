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
        QTest::newRow("repeats once, first place kept")
            << QStringList{"/b", "/a/", "/b/", "/a"} << QStringList{"/b/", "/a/"};
        QTest::newRow("japanese") << QStringList{QStringLiteral("/作業")} << QStringList{QStringLiteral("/作業/")};
        QTest::newRow("nothing") << QStringList{} << QStringList{};
    }

    void folderList()
    {
        QFETCH(QStringList, entries);
        QFETCH(QStringList, folders);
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
};

QTEST_GUILESS_MAIN(TestGrepPath)
#include "tst_greppath.moc"

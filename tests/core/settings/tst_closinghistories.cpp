// Several editors that were started on the same program folder close one
// after the other: each one's history lists (keyword history, file history,
// the replace history and the column texts of "tavrin.ini") go into what the
// files hold then, so that every editor's entries that fit are kept, in any
// order of closing.
//
// The settings record is one per process: an editor is played by loading
// the files as they were when all editors started, then putting back the
// files as the editors closed before left them, and closing.

#include "common/testenv.h"
#include "core/settings/historylimits.h"
#include "core/settings/keywordhistory.h"
#include "core/settings/settings.h"
#include "core/text/utilities.h"

#include <QtTest>

namespace {

const QStringList Files{"tavrin.ini", "filehistory.ini", "keywordhistory.ini"};

QHash<QString, QByteArray> snapshot(const TestAppDir& dir)
{
    QHash<QString, QByteArray> files;
    for (const QString& name : Files)
        files.insert(name, dir.read(name));
    return files;
}

void restore(const TestAppDir& dir, const QHash<QString, QByteArray>& files)
{
    for (const QString& name : Files)
        dir.write(name, files.value(name));
}

// A file-history entry of path: cursor at line 1, column 0, no bookmarks.
QString fileEntry(const QString& path)
{
    return path + '.' + QStringLiteral("0000001") + QString(62, '0');
}

QStringList paths(const QStringList& fileHistory)
{
    QStringList list;
    for (const QString& entry : fileHistory)
        list << entry.left(entry.lastIndexOf('.'));
    return list;
}

}  // namespace

class TestClosingHistories : public QObject
{
    Q_OBJECT

    // The editor n closes: it loads the files as they were at the start,
    // uses the find, the replace and opens a file (count entries each), and
    // closes with the files as the others left them.
    static void closeEditor(const TestAppDir& dir, const QHash<QString, QByteArray>& atStart, int n, int count)
    {
        const QHash<QString, QByteArray> now = snapshot(dir);
        restore(dir, atStart);
        Settings* s = Settings::Instance();
        s->Load();
        restore(dir, now);
        for (int i = 0; i < count; ++i) {
            const QString tag = QStringLiteral("%1_%2").arg(n).arg(i);
            s->keywordHistory->Add("kw" + tag, true, false, false, 0);
            addHistory(s->replacehist, "rep" + tag, HistoryLimits::Replace);
            addHistory(s->mojihist, "moji" + tag, HistoryLimits::ColumnText);
            s->FileHistory << fileEntry("/f" + tag + ".txt");
        }
        QVERIFY(s->SaveSession({}, {}).ok());
    }

    // The files as every editor found them at its start: one entry of each
    // list, which an earlier session left.
    static QHash<QString, QByteArray> started(const TestAppDir& dir)
    {
        Settings* s = Settings::Instance();
        s->Load();
        s->keywordHistory->Add("kwold", true, false, false, 0);
        s->replacehist = QStringList{"repold"};
        s->mojihist = QStringList{"mojiold"};
        s->FileHistory = QStringList{fileEntry("/old.txt")};
        [&] { QVERIFY(s->SaveSession({}, {}).ok()); }();
        return snapshot(dir);
    }

private slots:
    void everyEntryKept_data()
    {
        QTest::addColumn<QList<int>>("order");
        QList<int> order{1, 2, 3};
        do {
            QStringList name;
            for (int n : order)
                name << QString::number(n);
            QTest::newRow(qPrintable("closed " + name.join('-'))) << order;
        } while (std::next_permutation(order.begin(), order.end()));
    }

    void everyEntryKept()
    {
        QFETCH(QList<int>, order);
        TestAppDir dir;
        const QHash<QString, QByteArray> atStart = started(dir);
        for (int n : order)
            closeEditor(dir, atStart, n, 1);

        Settings* s = Settings::Instance();
        s->Load();
        const QStringList keywords = s->keywordHistory->KeywordList();
        const QStringList files = paths(s->FileHistory);
        // The last editor's own entries lead (come last in the file
        // history, whose newest entry is the last).
        const QString last = QString::number(order.last());
        QCOMPARE(keywords.first(), "kw" + last + "_0");
        QCOMPARE(s->replacehist.first(), "rep" + last + "_0");
        QCOMPARE(s->mojihist.first(), "moji" + last + "_0");
        QCOMPARE(files.last(), "/f" + last + "_0.txt");
        for (const QString& n : {"old", "1_0", "2_0", "3_0"}) {
            QVERIFY2(keywords.contains("kw" + QString(n)), qPrintable(keywords.join(' ')));
            QVERIFY2(s->replacehist.contains("rep" + QString(n)), qPrintable(s->replacehist.join(' ')));
            QVERIFY2(s->mojihist.contains("moji" + QString(n)), qPrintable(s->mojihist.join(' ')));
            QVERIFY2(files.contains("/f" + QString(n) + ".txt") || QString(n) == "old",
                qPrintable(files.join(' ')));
        }
        QVERIFY2(files.contains("/old.txt"), qPrintable(files.join(' ')));
        QCOMPARE(s->replacehist.size(), 4);
        QCOMPARE(s->mojihist.size(), 4);
        QCOMPARE(keywords.size(), 4);
        QCOMPARE(files.size(), 4);
    }

    void fullListKeepsTheLastEditorsEntries()
    {
        // Three editors add eight column texts each: the list holds twenty,
        // the last editor's eight among them, the rest the newest of the
        // others that fit.
        TestAppDir dir;
        const QHash<QString, QByteArray> atStart = started(dir);
        for (int n : {1, 2, 3})
            closeEditor(dir, atStart, n, 8);
        Settings* s = Settings::Instance();
        s->Load();
        QCOMPARE(s->mojihist.size(), HistoryLimits::ColumnText);
        for (int i = 0; i < 8; ++i)
            QVERIFY(s->mojihist.contains(QStringLiteral("moji3_%1").arg(i)));
        // Editor 2 closed before: its list led the file that editor 3 met.
        for (int i = 0; i < 8; ++i)
            QVERIFY(s->mojihist.contains(QStringLiteral("moji2_%1").arg(i)));
    }

    void droppedEntryStaysOut()
    {
        // An entry an editor read and removed (the options dialog's history
        // table) does not come back from the file at its close.
        TestAppDir dir;
        started(dir);
        Settings* s = Settings::Instance();
        s->Load();
        s->FileHistory.clear();
        s->replacehist.clear();
        QVERIFY(s->SaveSession({}, {}).ok());
        s->Load();
        QVERIFY(s->FileHistory.isEmpty());
        QVERIFY(s->replacehist.isEmpty());
    }
};

QTEST_MAIN(TestClosingHistories)
#include "tst_closinghistories.moc"

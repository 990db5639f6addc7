// Taking in the keyword history another editor process wrote: its entries
// first, then this process's own ones it does not hold; nothing is lost.

#include "common/testenv.h"
#include "core/settings/keywordhistory.h"
#include "search/keywordhistorymerge.h"

#include <QtTest>

class TestKeywordHistoryMerge : public QObject
{
    Q_OBJECT

private slots:
    void othersFirstOwnKept()
    {
        TestAppDir dir;
        KeywordHistory other(100, dir.path());
        other.Add("theirs-old", true, false, false, 0);
        other.Add("shared", false, true, false, 0);
        other.Add("theirs-new", true, false, true, 0);
        QVERIFY(other.Save().ok());

        KeywordHistory mine(100, dir.path());
        mine.Add("mine", true, false, false, 0);
        mine.Add("shared", true, false, false, 0);
        mergeKeywordHistoryFile(mine);
        QCOMPARE(mine.KeywordList(), (QStringList{"theirs-new", "shared", "theirs-old", "mine"}));
        KeywordHistoryEntry e;
        QVERIFY(mine.Find("theirs-new", e) >= 0);
        QVERIFY(e.regexp);
        // The file's options win for a keyword both hold.
        QVERIFY(mine.Find("shared", e) >= 0);
        QVERIFY(e.word);
    }

    void limitKept()
    {
        TestAppDir dir;
        KeywordHistory other(100, dir.path());
        for (int i = 0; i < KeywordHistory::AddLimit; ++i)
            other.Add(QString("f%1").arg(i), true, false, false, 0);
        QVERIFY(other.Save().ok());
        KeywordHistory mine(100, dir.path());
        mine.Add("mine", true, false, false, 0);
        mergeKeywordHistoryFile(mine);
        QCOMPARE(mine.entries().size(), KeywordHistory::AddLimit);
    }
};

QTEST_MAIN(TestKeywordHistoryMerge)
#include "tst_keywordhistorymerge.moc"

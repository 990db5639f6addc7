/*
 * Runs the backup chooser on small folders of real files and checks what it lists, which backup it
 * compares first, how it sizes and places itself, and what it leaves in the ini files. Each test
 * runs between init(), which makes a private program folder and then loads the compare settings,
 * and cleanup(), which drops the folder, so the files of one test are gone before the next. Where
 * a result may arrive only after the event loop has run, the test waits with a QTRY macro. The
 * search folder and the date colours are checked without a dialog.
 */
#include "compare/backupfileselectdialog.h"
#include "compare/compareeditor.h"
#include "compare/comparesettings.h"
#include "compare/comparewidget.h"
#include "compare/filemodel.h"
#include "common/files.h"
#include "common/testenv.h"
#include "core/settings/backups.h"

#include <QCheckBox>
#include <QDateTime>
#include <QScreen>
#include <QSettings>
#include <QTreeView>
#include <QtTest>

#include <sys/stat.h>

namespace {

// Sets the modification time back, so that files written within the same moment have a definite
// order by date. The file must be open for setFileTime(); ReadWrite keeps its content, while
// WriteOnly would empty it. A failed QVERIFY leaves only this helper, and the calling test runs
// on.
void age(const QString& path, int secondsAgo)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo), QFileDevice::FileModificationTime));
}

// The names in row order below the root of the view. The view's index goes straight to Files(), so
// this works only while the view shows that model with no proxy between them.
QStringList listed(BackupFileSelectDialog& dialog)
{
    QStringList names;
    const QModelIndex root = dialog.FileView()->rootIndex();
    for (int r = 0; r < dialog.Files()->rowCount(root); ++r)
        names << dialog.Files()->fileName(dialog.Files()->index(r, 0, root));
    return names;
}

}  // namespace

class TestBackupFileSelect : public QObject
{
    Q_OBJECT

    TestAppDir* appDir = nullptr;

private slots:
    // The folder comes first because its constructor sets TAVRIN_APPDIR. The settings object
    // outlives a test, so the defaults are set before Load() to keep an earlier test's values from
    // carrying over.
    void init()
    {
        appDir = new TestAppDir;
        CompareSettings* s = CompareSettings::Instance();
        s->SetDefaults();
        s->Load();
        s->Install();
    }

    void cleanup()
    {
        delete appDir;
        appDir = nullptr;
    }

    // Expected folders are relative to the program folder and have no trailing "/", since the
    // comparison is exact. The last row falls back to the file's own folder while "bak" does not
    // exist.
    void searchFolder_data()
    {
        QTest::addColumn<QString>("subfolder");
        QTest::addColumn<bool>("subfolderExists");
        QTest::addColumn<QString>("expected");
        QTest::newRow("editor's default: beside the file") << "" << false << "w";
        QTest::newRow("subfolder") << "bak" << true << "w/bak";
        QTest::newRow("subfolder not made yet") << "bak" << false << "w";
    }

    void searchFolder()
    {
        QFETCH(QString, subfolder);
        QFETCH(bool, subfolderExists);
        QFETCH(QString, expected);
        const QString base = appDir->path();
        QVERIFY(writeFile(base + "w/a.txt", "x"));
        if (subfolderExists)
            QDir().mkpath(base + "w/" + subfolder);
        BackupSettings settings;
        settings.subfolder = subfolder;
        QCOMPARE(Backups(settings).searchFolder(base + "w/a.txt"), base + expected);
    }

    void listsTheBackupsTheEditorMakes()
    {
        const QString base = appDir->path() + "w/";
        QVERIFY(writeFile(base + "a.txt", "one\ntwo\nthree\n"));
        // Backups made the way the editor's save makes them.
        Backups backups;
        QVERIFY(writeFile(base + "keep", "one\nTWO\nthree\n"));
        QVERIFY(QFile::rename(base + "keep", base + "a.txt.bak.1"));
        QVERIFY(writeFile(base + "a.txt.bak", "plain\n"));
        QVERIFY(writeFile(base + "a.txt.bak.2", "one\ntwo\nthree\nfour\n"));
        // Ends in "a.txt.bak.1" but belongs to ba.txt: a match not tied to the start of the name
        // would list it.
        QVERIFY(writeFile(base + "ba.txt.bak.1", "other file\n"));
        QVERIFY(writeFile(base + "a.txt.orig", "not a backup\n"));
        // The ages fix the expected order, newest first: 100 seconds for .bak.2, 200 for .bak.1,
        // 300 for .bak.
        age(base + "a.txt.bak", 300);
        age(base + "a.txt.bak.1", 200);
        age(base + "a.txt.bak.2", 100);

        BackupFileSelectDialog dialog(backups.searchFolder(base + "a.txt"), base + "a.txt", 2);
        dialog.show();
        QTRY_COMPARE(listed(dialog), (QStringList{"a.txt.bak.2", "a.txt.bak.1", "a.txt.bak"}));
        // The newest backup is compared at once.
        QTRY_COMPARE(dialog.Widget()->RightEditor()->FileName(), base + "a.txt.bak.2");
        // Checked without waiting, so the comparison must be complete once the right pane carries
        // the file name. The extra line "four" is the difference.
        QVERIFY(dialog.Widget()->RightEditor()->HasLineDiffs());
        QCOMPARE(dialog.Widget()->LeftEditor()->FileName(), base + "a.txt");
    }

    void missingFolderIsReported()
    {
        // Made before the dialog so that it catches the message, and destroyed after it. With no
        // answer queued it gives the message's default answer.
        PromptRecorder prompts;
        BackupFileSelectDialog dialog(appDir->path() + "nowhere", appDir->path() + "nowhere/a.txt", 1);
        dialog.show();
        QTRY_COMPARE(prompts.messages.size(), 1);
        QCOMPARE(prompts.messages.first().text, QString(" %1\nフォルダが見つかりません。").arg(appDir->path() + "nowhere"));
    }

    // Before, a FIFO in place of the window's geometry file blocked the start.
    void geometryFileThatIsNoRegularFileIsRefused()
    {
        const QString path = appDir->path() + "BackupFileSelectDialog.ini";
        // Must be in place before the dialog is constructed, as the size is checked without ever
        // showing it.
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        QVERIFY(writeFile(appDir->path() + "w/a.txt", "x\n"));
        PromptRecorder prompts;  // the chooser may tell of an empty list
        BackupFileSelectDialog dialog(appDir->path() + "w", appDir->path() + "w/a.txt", 1);
        // The default size, as far as the screen and the window's minimum allow.
        const QSize area = dialog.screen()->availableGeometry().size();
        // On an area of 1024x600, 800x700 becomes 800x600; a larger minimum size then wins over
        // the area.
        QCOMPARE(dialog.size(), QSize(800, 700).boundedTo(area).expandedTo(dialog.minimumSize()));
        const QStringList refused = CompareSettings::Instance()->refusedFiles;
        QCOMPARE(refused.size(), 1);
        QVERIFY2(refused.first().contains(path), qPrintable(refused.first()));
    }

    void storedGeometryIsBroughtOnScreen_data()
    {
        QTest::addColumn<QSize>("stored");
        QTest::addColumn<QPoint>("placed");  // where the window manager put it
        QTest::newRow("larger than the screen") << QSize(5000, 4000) << QPoint(0, 0);
        QTest::newRow("past the bottom right") << QSize(500, 400) << QPoint(5000, 5000);
        QTest::newRow("above the top left") << QSize(500, 400) << QPoint(-3000, -3000);
        QTest::newRow("larger and past the bottom right") << QSize(5000, 4000) << QPoint(5000, 5000);
    }

    void storedGeometryIsBroughtOnScreen()
    {
        QFETCH(QSize, stored);
        QFETCH(QPoint, placed);
        {
            // The inner block destroys the QSettings object, which writes the size to disk before
            // the dialog looks for it.
            QSettings ini(appDir->path() + "BackupFileSelectDialog.ini", QSettings::IniFormat);
            ini.setValue("size", stored);
        }
        QVERIFY(writeFile(appDir->path() + "w/a.txt", "x\n"));
        PromptRecorder prompts;  // the chooser may tell of an empty list
        BackupFileSelectDialog dialog(appDir->path() + "w", appDir->path() + "w/a.txt", 1);
        dialog.move(placed);
        dialog.show();
        const QRect area = dialog.screen()->availableGeometry();
        // Along each axis the frame lies inside the area, or starts at its
        // start where the window's minimum is larger than the area.
        auto inside = [](int start, int length, int areaStart, int areaLength) {
            // With an area from 0 to 1920, a frame of 500 at 5000 fails, since 5500 is past the
            // end; at 1420 it just fits.
            return length <= areaLength ? start >= areaStart && start + length <= areaStart + areaLength
                                        : start == areaStart;
        };
        QTRY_VERIFY(inside(dialog.frameGeometry().x(), dialog.frameGeometry().width(), area.x(), area.width()));
        QTRY_VERIFY(inside(dialog.frameGeometry().y(), dialog.frameGeometry().height(), area.y(), area.height()));
        // size() leaves out the window frame, which the two checks above include.
        QCOMPARE(dialog.size(), stored.boundedTo(area.size()).expandedTo(dialog.minimumSize()));
    }

    void closingStoresTheJumpOption()
    {
        const QString base = appDir->path() + "w/";
        QVERIFY(writeFile(base + "a.txt", "x\n"));
        BackupFileSelectDialog dialog(base, base + "a.txt", 1);
        dialog.show();
        // Found by object name: renaming the check box makes findChild() return null here.
        dialog.findChild<QCheckBox*>("chk_Jumpline")->setChecked(true);
        QVERIFY(dialog.close());
        // Read while the dialog still exists, so the option has to be stored by close() and not by
        // the destructor.
        QSettings ini(appDir->path() + "tavrin.ini", QSettings::IniFormat);
        QCOMPARE(ini.value("backupJumpline").toBool(), true);
    }

    void grepMaskIsTheWholeName()
    {
        const QString base = appDir->path() + "w/";
        QVERIFY(writeFile(base + "archive.tar.gz", "x"));
        BackupFileSelectDialog dialog(base, base + "archive.tar.gz", 1);
        PromptRecorder prompts;
        dialog.GrepPathExec("key", QString());
        QSettings ini(appDir->path() + "pelquorpara.ini", QSettings::IniFormat);
        // Cutting the name at a dot would give "archive.bak*" or "archive.tar.bak*" and miss the
        // backups of this file.
        QCOMPARE(ini.value("mask").toString(), QString("archive.tar.gz.bak*"));
        QCOMPARE(ini.value("pathlist").toStringList(), QStringList{base});
        QCOMPARE(ini.value("findword").toString(), QString("key"));
    }

    void dateColours()
    {
        // A fixed day keeps the test independent of the clock. Today gets the highlight colour,
        // yesterday the same colour at alpha 204 (four fifths of 255), and older days the normal
        // one. With both colours equal, today looks like any other day.
        const QDate today(2026, 12, 14);
        const QColor fore("#ffffff");
        const QColor todayFore("#00ffff");
        QCOMPARE(FileModel::dateColour(today, today, fore, todayFore), todayFore);
        QColor faded = todayFore;
        faded.setAlpha(204);
        QCOMPARE(FileModel::dateColour(today.addDays(-1), today, fore, todayFore), faded);
        QCOMPARE(FileModel::dateColour(today.addDays(-2), today, fore, todayFore), fore);
        QCOMPARE(FileModel::dateColour(today, today, fore, fore), fore);
    }
};

QTEST_MAIN(TestBackupFileSelect)
#include "tst_backupfileselect.moc"

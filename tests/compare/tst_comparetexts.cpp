// The compare program's windows show their texts whole at this platform's
// fonts, at the size they open with.

#include "common/cuttexts.h"
#include "common/files.h"
#include "common/testenv.h"
#include "compare/backupfileselectdialog.h"
#include "compare/comparedialog.h"
#include "compare/comparesettings.h"
#include "compare/optiondialog.h"

#include <QtTest>

#include <functional>
#include <memory>

using MakeWindow = std::function<QDialog*(const QString& folder)>;
// QtTest keeps table values by metatype, so the function type has to be declared before it can be
// a column.
Q_DECLARE_METATYPE(MakeWindow)

class TestCompareTexts : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestAppDir> appDir;

private slots:
    // The folder is made first because Load() reads from it; Install() then hands the loaded
    // record to the shared services before a window is built.
    void init()
    {
        appDir = std::make_unique<TestAppDir>();
        CompareSettings* s = CompareSettings::Instance();
        s->SetDefaults();
        s->Load();
        s->Install();
        usePlatformLook(QApplication::palette(), QStringLiteral(TAVRIN_SHIPPED_APPDIR "/"));
    }

    // The folder goes after each row, so files written for one window are not there for the next.
    void cleanup() { appDir.reset(); }

    void textsAreWhole_data()
    {
        QTest::addColumn<MakeWindow>("make");
        // The lambda is wrapped in MakeWindow because a row's value must have exactly the column's
        // type.
        QTest::newRow("compare window") << MakeWindow([](const QString& folder) {
            return new CompareDialog(folder + "a.txt", folder + "b.txt", 1, 1);
        });
        QTest::newRow("backup chooser") << MakeWindow([](const QString& folder) {
            return new BackupFileSelectDialog(folder, folder + "a.txt", 1);
        });
        QTest::newRow("colour options") << MakeWindow([](const QString&) { return new OptionDialog(); });
    }

    void textsAreWhole()
    {
        QFETCH(MakeWindow, make);
        QVERIFY(writeFile(appDir->path() + "a.txt", "一行目\nleft\n"));
        QVERIFY(writeFile(appDir->path() + "b.txt", "一行目\nright\n"));
        QVERIFY(writeFile(appDir->path() + "a.txt.bak", "一行目\n"));
        // The windows are made without a parent, so the pointer owns this one and deletes it even
        // when a check below returns early.
        std::unique_ptr<QDialog> window(make(appDir->path()));
        window->show();
        // The texts are measured only once the window is on screen at its opening size.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        const QStringList cut = cutTexts(window.get());
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestCompareTexts)
#include "tst_comparetexts.moc"

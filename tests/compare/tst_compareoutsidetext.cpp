// Names and keywords from outside the program in the compare program's
// boxes and labels: shown as they stand, and nothing they name is read.

#include "compare/backupfileselectdialog.h"
#include "compare/comparewidget.h"
#include "compare/comparewidgetform.h"
#include "core/widgets/combobox.h"
#include "common/files.h"
#include "common/showntext.h"
#include "comparetestenv.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

// Each test puts a name from the shared rows into one message or label, compares the text as shown
// with the plain text, and last asks the folder whether its FIFO was read.
class TestCompareOutsideText : public QObject
{
    Q_OBJECT

private:
    CompareTestEnv* env = nullptr;

private slots:
    void init() { env = new CompareTestEnv; }
    void cleanup()
    {
        // Qt Test calls cleanup after a failed test too, so an early return from a check does not
        // leave the environment behind.
        delete env;
        env = nullptr;
    }

    // A start with a file that is not there names it in a warning.
    void missingFileIsNamedAsItStands_data() { addOutsideNameRows(); }

    void missingFileIsNamedAsItStands()
    {
        QFETCH(QString, name);
        OutsideNameFolder folder;
        // Without the FIFO the last check would pass while proving nothing, so the test stops
        // here.
        QVERIFY(folder.fifoMade());
        const QString missing = folder.path() + QLatin1Char('/') + name + QStringLiteral(".txt");
        const QString right = folder.path() + QStringLiteral("/r.txt");
        // Only the right file is written. The left one stays missing, which accounts for the
        // single message expected.
        QVERIFY(writeFile(right, "a\n"));
        {
            CompareWidget w(missing, right, true);
            // The recorder has to exist before the compare starts, since the warning comes up
            // during RunCompare.
            PromptRecorder prompts;
            w.RunCompare(0, 0);
            QCOMPARE(prompts.messages.size(), 1);
            const Prompt::Message message = prompts.messages.first();
            QVERIFY2(message.text.contains(missing), qPrintable(message.text));
            // The shown text equals the raw text only if no part of the name was taken as markup.
            QCOMPARE(shownMessage(message, &w), message.text);
        }
        QVERIFY2(!folder.fifoRead(), "the message read the file its name points at");
    }

    // A keyword that is not found is named in the status line.
    void keywordNotFoundIsNamedAsItStands_data() { addOutsideNameRows(); }

    void keywordNotFoundIsNamedAsItStands()
    {
        QFETCH(QString, name);
        OutsideNameFolder folder;
        QVERIFY(folder.fifoMade());
        const QString left = folder.path() + QStringLiteral("/l.txt");
        const QString right = folder.path() + QStringLiteral("/r.txt");
        QVERIFY(writeFile(left, "a\n"));
        QVERIFY(writeFile(right, "b\n"));
        {
            CompareWidget w(left, right, true);
            w.show();
            w.RunCompare(0, 0);
            // The files hold just "a" and "b", so the search for the name fails and the status
            // line has to report it.
            w.Form()->le_keyword->setEditText(name);
            w.Findnext();
            QLabel* status = w.Form()->statusLabel;
            // Grabbing paints the label, so anything it would load while drawing has been loaded
            // before the FIFO is checked.
            status->grab();
            QCOMPARE(shownText(status), name + QStringLiteral("は見つかりませんでした"));
        }
        QVERIFY2(!folder.fifoRead(), "the status line read the file the keyword points at");
    }

    // The backup chooser's own markup holds the file name escaped.
    void backupChooserNamesTheFileAsItStands_data() { addOutsideNameRows(); }

    void backupChooserNamesTheFileAsItStands()
    {
        QFETCH(QString, name);
        OutsideNameFolder folder;
        QVERIFY(folder.fifoMade());
        const QString source = folder.path() + QLatin1Char('/') + name + QStringLiteral(".txt");
        // A name may hold slashes, which makes folders of its parts: "x/y" gives the folder "x"
        // and the file "y.txt". They must exist before the file is written, and the label is
        // expected to show the last part only.
        QVERIFY(QDir().mkpath(QFileInfo(source).path()));
        QVERIFY(writeFile(source, "a\n"));
        {
            // The dialog gets the file's own folder, which lies deeper than folder.path() when the
            // name has slashes.
            BackupFileSelectDialog dialog(QFileInfo(source).path(), source, 1);
            auto* label = dialog.findChild<QLabel*>(QStringLiteral("lblFilename"));
            QVERIFY(label);
            label->grab();
            QCOMPARE(shownText(label), QStringLiteral("ファイルマスク：") + QFileInfo(source).fileName());
        }
        QVERIFY2(!folder.fifoRead(), "the label read the file the name points at");
    }
};

QTEST_MAIN(TestCompareOutsideText)
#include "tst_compareoutsidetext.moc"

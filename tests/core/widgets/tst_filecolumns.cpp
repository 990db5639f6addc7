// The file choosers of the prompt seam show size, type and date whole and
// within the list at their first size.

#include "core/widgets/prompt.h"
#include "core/widgets/qttranslation.h"
#include "common/filecolumnscheck.h"
#include "common/files.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <QtTest>

class TestFileColumns : public QObject
{
    Q_OBJECT

    QTemporaryDir config;

private slots:
    // The chooser as users meet it: Qt's texts in Japanese, whose size and
    // type names are wider than Qt's first column widths.
    void initTestCase()
    {
        // Qt's chooser keeps its state in the user's settings: not the home's.
        QVERIFY(config.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
        QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
        if (!installQtTranslation(QCoreApplication::instance()))
            QSKIP("Qt's Japanese catalogue is not installed");
    }

    void choosersShowDetailsWhole_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("open") << int(Prompt::OpenFile);
        QTest::newRow("open several") << int(Prompt::OpenFiles);
        QTest::newRow("save") << int(Prompt::SaveFile);
    }

    void choosersShowDetailsWhole()
    {
        QFETCH(int, kind);
        QTemporaryDir folder;
        QVERIFY(writeFile(folder.path() + QStringLiteral("/report.txt"), QByteArray(1234567, 'x')));
        const auto dialog =
            Prompt::fileChooser({Prompt::FileKind(kind), QStringLiteral("開く"), folder.path(), QString()}, nullptr);
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        dialog->setViewMode(QFileDialog::Detail);
        dialog->show();
        auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        QVERIFY(view);
        QVERIFY(QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) > 0; }, 5000));
        QTest::qWaitFor([&] { return unreadableFileColumn(view, true).isEmpty(); }, 5000);
        const QString unreadable = unreadableFileColumn(view, true);
        QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable));
    }
};

QTEST_MAIN(TestFileColumns)
#include "tst_filecolumns.moc"

/*
 * Exercises the file dialog from outside, through its static preview function, its Popup call and
 * its child widgets found by object name. Tests that need a user's answer install a responder in
 * Prompt, which Popup hands its dialog to; the others build the dialog themselves and drive its
 * views. The file list and the folder tree are filled asynchronously, so tests wait for a model
 * index before they act on it. The tests share one application folder, where the dialog keeps its
 * size in fileDialog.ini, so a test of the first size removes that file beforehand.
 */
#include "dialogs/filedialog.h"

#include "common/fifoguard.h"
#include "common/filecolumnscheck.h"
#include "common/testenv.h"
#include "core/settings/settings.h"

#include <QFileSystemModel>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTextCodec>
#include <QTreeView>
#include <QtTest>

class TestFileDialog : public QObject
{
    Q_OBJECT

private:
    TestAppDir appDir;
    QTemporaryDir files;

    // Writes a file below the temporary folder, making missing parent folders, and returns its
    // full path. The file is closed when f goes out of scope, so the bytes are on disk for the
    // caller. A failure ends the run through qFatal, since the QtTest check macros cannot return
    // from a function with a value.
    QString make(const QString& name, const QByteArray& bytes)
    {
        const QString path = files.path() + '/' + name;
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    // Waits until the file list has read the folder and shows name.
    static QModelIndex waitForItem(QDialog* dialog, const QString& path)
    {
        auto* view = dialog->findChild<QTreeView*>("fileView");
        // The view must hold the QFileSystemModel itself; with a proxy in between the cast would
        // give null.
        auto* model = qobject_cast<QFileSystemModel*>(view->model());
        QModelIndex index;
        // The model reads folders on another thread, and qWaitFor keeps the event loop running so
        // that its results arrive. After five seconds without a valid index the caller gets an
        // invalid one.
        if (!QTest::qWaitFor([&] {
                index = model->index(path);
                return index.isValid();
            }, 5000))
            return QModelIndex();
        return index;
    }

private slots:
    void initTestCase() { Settings::Instance()->Load(); }
    // Responders capture locals of their test by reference; taking them out here, also after a
    // failed test, keeps a later dialog from calling into a finished function.
    void cleanup() { Prompt::setDialogResponder(nullptr); }

    void preview_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");
        const QString longText = QString(2000, QLatin1Char('a'));
        QTest::newRow("first 1024 characters") << longText.toUtf8() << longText.left(1024);
        QTest::newRow("utf-8") << QByteArray("日本語のテキスト\n") << QStringLiteral("日本語のテキスト\n");
        QTest::newRow("shift-jis") << QTextCodec::codecForName("Shift-JIS")->fromUnicode(QStringLiteral("日本語のテキストです。\r\n"))
                                   << QStringLiteral("日本語のテキストです。\r\n");
        // The literal is in two pieces because the letters a, b and c are hex digits and would be
        // read as part of the last escape. Six bytes go in and three characters come out.
        QTest::newRow("utf-8 with bom") << QByteArray("\xef\xbb\xbf" "abc") << QStringLiteral("abc");
    }

    void preview()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        QCOMPARE(fileDialog::PreviewText(make("preview.txt", bytes)), expected);
    }

    void unreadableFileIsSaid()
    {
        const QString path = files.path() + "/missing.txt";
        QCOMPARE(fileDialog::PreviewText(path), path + " プレビューできません。");
    }

    // A FIFO or a device in the list would hold the dialog while it is
    // previewed; it is named instead.
    void fifoIsNotPreviewed()
    {
        const QString path = files.path() + "/pipe.txt";
        FifoGuard fifo(path, "text");
        QVERIFY(fifo.made());
        const QString shown = fileDialog::PreviewText(path);
        QVERIFY(!fifo.finish());
        QVERIFY2(shown.contains(path) && shown.contains(QStringLiteral("通常のファイルではありません")), qPrintable(shown));
    }

    // The dialog's own ini file as a FIFO: the dialog opens at its first size.
    void fifoGeometryFileGivesTheFirstSize()
    {
        QFile::remove(appDir.path() + "fileDialog.ini");
        // The FIFO offers 300 by 200, so a size of 800 by 700 shows that its text was not used.
        FifoGuard fifo(appDir.path() + "fileDialog.ini", "size=@Size(300 200)\n");
        QVERIFY(fifo.made());
        QSize size;
        {
            fileDialog dialog(files.path());
            size = dialog.size();
        }
        QVERIFY(!fifo.finish());
        QCOMPARE(size, QSize(800, 700));
        QFile::remove(appDir.path() + "fileDialog.ini");
    }

    void chooseAndRememberGeometry()
    {
        const QString chosen = make("list/b.txt", "bbb");
        make("list/a.txt", "aaa");
        QString shown;
        Prompt::setDialogResponder([&](QDialog* dialog) {
            dialog->resize(640, 480);
            const QModelIndex index = waitForItem(dialog, chosen);
            auto* view = dialog->findChild<QTreeView*>("fileView");
            // Making the row current is what fills the preview pane, so the text is read after
            // this and before the double click ends the dialog.
            view->setCurrentIndex(index);
            shown = dialog->findChild<QPlainTextEdit*>("plainTextEdit")->toPlainText();
            emit view->doubleClicked(index);
            return dialog->result();
        });
        QString path;
        QVERIFY(fileDialog::Popup(files.path() + "/list", path));
        QCOMPARE(path, chosen);
        QCOMPARE(shown, QStringLiteral("bbb"));

        // The next opening has the size of the last one.
        QSize size;
        Prompt::setDialogResponder([&](QDialog* dialog) {
            size = dialog->size();
            return int(QDialog::Rejected);
        });
        // Emptied first, so that the path of the first opening cannot be taken for a result of the
        // rejected one.
        path.clear();
        QVERIFY(!fileDialog::Popup(files.path() + "/list", path));
        QVERIFY(path.isEmpty());
        QCOMPARE(size, QSize(640, 480));
    }

    void firstOpeningSize()
    {
        QFile::remove(appDir.path() + "fileDialog.ini");
        fileDialog dialog(files.path());
        QCOMPARE(dialog.size(), QSize(800, 700));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("ファイルを選択してください"));
    }

    // The size, type and date of a file show whole, also where the type is
    // long and the size has many digits; an ordinary file's details show
    // within the list at the first size.
    void detailColumnsShowWhole_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("withinWidth");
        QTest::newRow("long type") << "report.verylongsuffixname" << false;
        QTest::newRow("text file") << "report.txt" << true;
    }

    void detailColumnsShowWhole()
    {
        QFETCH(QString, name);
        QFETCH(bool, withinWidth);
        QFile::remove(appDir.path() + "fileDialog.ini");
        // The flag becomes 0 or 1 in the folder name, as in "columns-1/report.txt", so the long
        // name of one row cannot widen the columns of the other.
        const QString path = make(QStringLiteral("columns-%1/%2").arg(withinWidth).arg(name), QByteArray(1234567, 'x'));
        fileDialog dialog(QFileInfo(path).path());
        dialog.show();
        QVERIFY(waitForItem(&dialog, path).isValid());
        auto* view = dialog.findChild<QTreeView*>("fileView");
        QTest::qWaitFor([&] { return unreadableFileColumn(view, withinWidth).isEmpty(); }, 5000);
        // Asked again after the wait, because its text names the column that failed; an empty text
        // means success.
        const QString unreadable = unreadableFileColumn(view, withinWidth);
        QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable));
    }

    // The folder tree opens at the folder, not at the top of the disk.
    void treeShowsTheFolder()
    {
        QFile::remove(appDir.path() + "fileDialog.ini");
        const QString path = make(QStringLiteral("a/b/snippets/x.txt"), "x");
        const QString folder = QFileInfo(path).path();
        fileDialog dialog(folder + '/');
        dialog.show();
        QVERIFY(waitForItem(&dialog, path).isValid());
        auto* tree = dialog.findChild<QTreeView*>("treeView");
        auto* model = qobject_cast<QFileSystemModel*>(tree->model());
        QCOMPARE(model->filePath(tree->currentIndex()), folder);
        // visualRect is in viewport coordinates and is invalid for a row under a collapsed parent.
        // QRect::bottom() is the last pixel row inside: in a viewport 100 high, a row from 80 with
        // height 20 ends at 99 and counts as in sight.
        const auto inSight = [&] {
            const QRect row = tree->visualRect(model->index(folder));
            return row.isValid() && row.top() >= 0 && row.bottom() < tree->viewport()->height();
        };
        QTest::qWaitFor(inSight, 5000);
        QVERIFY(inSight());
    }

    void doubleClickOnFolderEntersIt()
    {
        make("outer/inner/x.txt", "x");
        fileDialog dialog(files.path() + "/outer");
        const QString inner = files.path() + "/outer/inner";
        const QModelIndex index = waitForItem(&dialog, inner);
        QVERIFY(index.isValid());
        auto* view = dialog.findChild<QTreeView*>("fileView");
        emit view->doubleClicked(index);
        auto* model = qobject_cast<QFileSystemModel*>(view->model());
        QCOMPARE(model->filePath(view->rootIndex()), inner);
        // A double click on a folder navigates and leaves the dialog open, while one on a file
        // accepts it.
        QVERIFY(dialog.result() != QDialog::Accepted);
        auto* tree = dialog.findChild<QTreeView*>("treeView");
        QCOMPARE(qobject_cast<QFileSystemModel*>(tree->model())->filePath(tree->currentIndex()), inner);
    }
};

QTEST_MAIN(TestFileDialog)
#include "tst_filedialog.moc"

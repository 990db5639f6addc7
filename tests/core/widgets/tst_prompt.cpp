#include "core/widgets/prompt.h"
#include "common/testenv.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QDialog>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <QtTest>

class TestPrompt : public QObject
{
    Q_OBJECT

private slots:
    void messagesReachTheResponder()
    {
        PromptRecorder recorder;
        recorder.answers << QMessageBox::No;
        QCOMPARE(Prompt::question(nullptr, "tavrin", "保存しますか？"), QMessageBox::No);
        QCOMPARE(Prompt::critical(nullptr, "エラー", "失敗"), QMessageBox::Ok);
        QCOMPARE(recorder.messages.size(), 2);
        QCOMPARE(recorder.messages[0].kind, Prompt::Question);
        QCOMPARE(recorder.messages[0].text, QString("保存しますか？"));
        QCOMPARE(recorder.messages[1].title, QString("エラー"));
    }

    void unansweredWindowsDoNotHangHeadless()
    {
        // No responder: the offscreen platform takes the default answer.
        QCOMPARE(Prompt::question(nullptr, "t", "q", QMessageBox::Yes | QMessageBox::No, QMessageBox::No),
            QMessageBox::No);
        QDialog dialog;
        QCOMPARE(Prompt::exec(&dialog), int(QDialog::Rejected));
        QCOMPARE(Prompt::openFileName(nullptr, "open"), QString());
    }

    void dialogResponderSeesTheDialog()
    {
        QDialog dialog;
        dialog.setWindowTitle("入力");
        QString seen;
        Prompt::setDialogResponder([&](QDialog* d) {
            seen = d->windowTitle();
            return int(QDialog::Accepted);
        });
        QCOMPARE(Prompt::exec(&dialog), int(QDialog::Accepted));
        Prompt::setDialogResponder(nullptr);
        QCOMPARE(seen, QString("入力"));
    }

    void fileResponderAnswersChoosers()
    {
        PromptRecorder recorder;
        recorder.files << QStringList{"/tmp/a.txt"};
        QCOMPARE(Prompt::saveFileName(nullptr, "Save as file", "/tmp"), QString("/tmp/a.txt"));
        QCOMPARE(recorder.fileRequests.size(), 1);
        QCOMPARE(recorder.fileRequests[0].kind, Prompt::SaveFile);
        QCOMPARE(recorder.fileRequests[0].caption, QString("Save as file"));
    }

    // A chooser that picks a file or a folder takes no drop into its folders
    // (a drag would move files there) and renames nothing; a save chooser
    // still makes new folders.
    void choosersThatPickChangeNoFile_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("open a file") << int(Prompt::OpenFile) << true;
        QTest::newRow("open files") << int(Prompt::OpenFiles) << true;
        QTest::newRow("choose a folder") << int(Prompt::ExistingFolder) << true;
        QTest::newRow("save") << int(Prompt::SaveFile) << false;
    }

    void choosersThatPickChangeNoFile()
    {
        QFETCH(int, kind);
        QFETCH(bool, readOnly);
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("sub")));
        const auto dialog =
            Prompt::fileChooser({Prompt::FileKind(kind), QStringLiteral("開く"), folder.path(), QString()}, nullptr);
        auto* model = dialog->findChild<QFileSystemModel*>();
        QVERIFY(model);
        QCOMPARE(model->isReadOnly(), readOnly);
        const QModelIndex sub = model->index(folder.path() + QStringLiteral("/sub"));
        QVERIFY(sub.isValid());
        QCOMPARE(bool(model->flags(sub) & Qt::ItemIsDropEnabled), !readOnly);
        QCOMPARE(bool(model->flags(sub) & Qt::ItemIsEditable), !readOnly);
    }

    // A drag in a chooser's file list (onto a folder of it, or out of it)
    // moves no file: no view over the files starts a drag or takes a drop.
    // A save chooser keeps its button for a new folder.
    void aDragInAChooserMovesNoFile_data() { choosersThatPickChangeNoFile_data(); }

    void aDragInAChooserMovesNoFile()
    {
        QFETCH(int, kind);
        QFETCH(bool, readOnly);
        QTemporaryDir folder;
        const auto dialog =
            Prompt::fileChooser({Prompt::FileKind(kind), QStringLiteral("保存"), folder.path(), QString()}, nullptr);
        auto* model = dialog->findChild<QFileSystemModel*>();
        QVERIFY(model);
        int views = 0;
        for (QAbstractItemView* view : dialog->findChildren<QAbstractItemView*>()) {
            if (view->model() != model)
                continue;
            ++views;
            const QByteArray name = view->objectName().toUtf8();
            QVERIFY2(!view->dragEnabled(), name);
            QVERIFY2(!view->acceptDrops(), name);
            QVERIFY2(!view->viewport()->acceptDrops(), name);
        }
        QVERIFY(views >= 2);  // the list and the detail view
        auto* newFolder = dialog->findChild<QAbstractButton*>(QStringLiteral("newFolderButton"));
        QVERIFY(newFolder);
        QCOMPARE(newFolder->isEnabled(), !readOnly);
    }
};

QTEST_MAIN(TestPrompt)
#include "tst_prompt.moc"

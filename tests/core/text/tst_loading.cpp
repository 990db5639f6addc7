#include "core/text/loading.h"
#include "core/settings/settings.h"
#include "common/testenv.h"
#include "common/textbytes.h"
#include "common/detectionsettings.h"

#include <QSignalSpy>
#include <QTextCodec>
#include <QtTest>

#include <memory>

#include <sys/stat.h>

namespace {

const QString japanese = QString::fromUtf8("日本語のテキスト、半角ｶﾅ。\r\n二行目です\r\n");

// The arguments of one completed() signal, by name.
struct Completed {
    explicit Completed(const QList<QVariant>& args)
        : text(args.at(0).toString())
        , fname(args.at(1).toString())
        , reload(args.at(2).toInt())
        , lineNum(args.at(3).toInt())
        , posInLine(args.at(4).toInt())
        , editlock(args.at(5).toBool())
        , codset(args.at(6).toInt())
        , lb(args.at(7).toInt())
        , result(args.at(8).value<Loading::LoadResult>())
        , undecoded(args.at(9).toLongLong())
    {
    }
    QString text;
    QString fname;
    int reload;
    int lineNum;
    int posInLine;
    bool editlock;
    int codset;
    int lb;
    Loading::LoadResult result;
    qint64 undecoded;
};

}  // namespace


class TestLoading : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestAppDir> appDir;

    // Runs one load as the main window does and returns what arrived.
    std::unique_ptr<Completed> load(const QString& path, int codset, int lb, int reload = 2, int lineNum = 7,
        int posInLine = 3, bool editlock = true)
    {
        auto* thread = new Loading(path, codset, lb, reload, lineNum, posInLine, editlock);
        QSignalSpy spy(thread, &Loading::completed);
        QSignalSpy finished(thread, &QThread::finished);
        QObject receiver;
        QThread* receivedOn = nullptr;
        connect(thread, &Loading::completed, &receiver, [&] { receivedOn = QThread::currentThread(); });
        connect(thread, &QThread::finished, thread, &QObject::deleteLater);
        thread->start();
        if (!finished.wait(10000) && finished.isEmpty())
            return nullptr;
        QCoreApplication::processEvents();
        if (spy.size() != 1 || receivedOn != QThread::currentThread())
            return nullptr;
        return std::make_unique<Completed>(spy.first());
    }

    QString path(const QString& name) const { return appDir->path() + name; }

private slots:
    void init()
    {
        appDir = std::make_unique<TestAppDir>();
        useDetectionTestSettings();
    }

    void cleanup() { appDir.reset(); }

    void loads_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("codsetIn");
        QTest::addColumn<int>("lbIn");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("codset");
        QTest::addColumn<int>("lb");

        const QString lf = QString(japanese).replace("\r\n", "\n");
        QTest::newRow("Shift-JIS detected, CRLF kept") << encoded("Shift_JIS", japanese) << -1 << 1 << japanese << 1 << 2;
        QTest::newRow("UTF-8 detected") << encoded("UTF-8", lf) << -1 << 0 << lf << 4 << 1;
        QTest::newRow("UTF-16LE with mark detected") << "\xFF\xFE" + encoded("UTF-16LE", japanese) << -1 << 1
                                                     << japanese << 9 << 2;
        QTest::newRow("given codeset and line break are kept") << encoded("EUC-JP", japanese) << 2 << 0 << japanese
                                                               << 2 << 0;
        QTest::newRow("Default with a UTF-16LE mark") << "\xFF\xFE" + encoded("UTF-16LE", japanese) << 0 << 2
                                                      << japanese << 0 << 2;
        QTest::newRow("UTF-8 Bom drops the mark") << "\xEF\xBB\xBF" + encoded("UTF-8", japanese) << 5 << 2 << japanese
                                                  << 5 << 2;
        QTest::newRow("UTF-8 drops a mark too") << "\xEF\xBB\xBF" + encoded("UTF-8", japanese) << 4 << 2 << japanese
                                                << 4 << 2;
        QTest::newRow("four zero bytes: new-file codeset, CRLF")
            << QByteArray("ab\0\0\0\0cd\n\n\n", 11) << -1 << 1 << QString::fromLatin1("ab\0\0\0\0cd\n\n\n", 11) << 1
            << 2;
        QTest::newRow("empty file is an empty text") << QByteArray() << -1 << 1 << QString() << 1 << 2;
    }

    void loads()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, codsetIn);
        QFETCH(int, lbIn);
        QFETCH(QString, text);
        QFETCH(int, codset);
        QFETCH(int, lb);
        appDir->write("file.txt", bytes);
        const auto c = load(path("file.txt"), codsetIn, lbIn);
        QVERIFY(c);
        QCOMPARE(c->result, Loading::LoadSuccess);
        QCOMPARE(c->text, text);
        QCOMPARE(c->fname, path("file.txt"));
        QCOMPARE(c->reload, 2);
        QCOMPARE(c->lineNum, 7);
        QCOMPARE(c->posInLine, 3);
        QCOMPARE(c->editlock, true);
        QCOMPARE(c->codset, codset);
        QCOMPARE(c->lb, lb);
    }

    void missingFile()
    {
        const auto c = load(path("gone.txt"), 1, 2, 4, 9, 5, true);
        QVERIFY(c);
        QCOMPARE(c->result, Loading::LoadMissing);
        QCOMPARE(c->text, QString());
        QCOMPARE(c->fname, path("gone.txt"));
        QCOMPARE(c->reload, 4);
        QCOMPARE(c->lineNum, 0);
        QCOMPARE(c->posInLine, 0);
        QCOMPARE(c->editlock, true);
        QCOMPARE(c->codset, 5);
        QCOMPARE(c->lb, 1);
    }

    void unreadableFile()
    {
        // Tests run as root, where permissions do not stop a read: a folder
        // stands for a file that exists but cannot be read.
        QVERIFY(QDir().mkdir(path("folder.txt")));
        PromptRecorder prompts;
        Settings::Instance()->newfile_codeset = 2;
        Settings::Instance()->newfile_lb = 0;
        const auto c = load(path("folder.txt"), -1, 1);
        QVERIFY(c);
        QCOMPARE(c->result, Loading::LoadOpenError);
        QCOMPARE(c->text, QString());
        QCOMPARE(c->reload, 2);
        QCOMPARE(c->codset, 2);
        QCOMPARE(c->lb, 0);
        QCOMPARE(prompts.messages.size(), 0);
    }

    void readErrorAfterTheOpen()
    {
        // The process's own memory file opens, and reading its first bytes
        // (an unmapped address) fails with an I/O error.
        const QString path = QStringLiteral("/proc/self/mem");
        if (!QFileInfo::exists(path))
            QSKIP("no /proc/self/mem");
        const auto c = load(path, 1, 2);
        QVERIFY(c);
        QCOMPARE(c->result, Loading::LoadReadError);
        QCOMPARE(c->text, QString());
        QCOMPARE(c->fname, path);
        QCOMPARE(c->reload, 2);
        QCOMPARE(c->codset, 1);
    }

    // A FIFO (or another file that is no regular file) would block the
    // loading thread for good: it is refused at once.
    void fifoIsRefused_data()
    {
        QTest::addColumn<int>("codset");
        QTest::newRow("detected") << -1;
        QTest::newRow("code given") << 4;
    }

    void fifoIsRefused()
    {
        QFETCH(int, codset);
        QVERIFY(::mkfifo(QFile::encodeName(path("pipe.txt")).constData(), 0600) == 0);
        PromptRecorder prompts;
        const auto c = load(path("pipe.txt"), codset, 1);
        QVERIFY2(c, "the load did not end");
        QCOMPARE(c->result, Loading::LoadNotRegular);
        QCOMPARE(c->text, QString());
        QCOMPARE(prompts.messages.size(), 0);
    }

    // Bytes that do not decode travel with the text, so that the window can
    // say so and a save can ask first; a clean file has none.
    void undecodedBytesTravel_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("codset");
        QTest::addColumn<qint64>("undecoded");
        QTest::newRow("clean UTF-8") << encoded("UTF-8", japanese) << 4 << qint64(0);
        QTest::newRow("UTF-8 with an overlong form") << encoded("UTF-8", japanese) + "\xC0\xAF" << 4 << qint64(2);
        // Shift-JIS after the detection sample of a file detected as UTF-8.
        QTest::newRow("Shift-JIS past the sample")
            << encoded("UTF-8", japanese).repeated(400) + encoded("Shift_JIS", japanese) << -1 << qint64(-1);
        QTest::newRow("EUC-JP cut short") << encoded("EUC-JP", japanese) + "\xA4" << 2 << qint64(1);
        QTest::newRow("UTF-16LE with mark, cut last unit") << "\xFF\xFE" + encoded("UTF-16LE", japanese) + "a" << -1
                                                           << qint64(1);
    }

    void undecodedBytesTravel()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, codset);
        QFETCH(qint64, undecoded);
        appDir->write("file.txt", bytes);
        const auto c = load(path("file.txt"), codset, 1);
        QVERIFY(c);
        QCOMPARE(c->result, Loading::LoadSuccess);
        if (undecoded < 0)
            QVERIFY2(c->undecoded > 0, qPrintable(QString::number(c->undecoded)));
        else
            QCOMPARE(c->undecoded, undecoded);
    }

    // The loader reads 256 KB at a time; a U+FEFF cut by a chunk's end stays.
    void markAcrossAChunkStays()
    {
        const int chunk = 256 * 1024;
        const QString text = QString(chunk - 1, QLatin1Char('a')) + QChar(0xFEFF) + QString(49, QLatin1Char('b'));
        appDir->write("file.txt", text.toUtf8());
        int codset = 4;
        int lb = 1;
        QString loaded;
        QCOMPARE(Loading::ReadFile(path("file.txt"), codset, lb, loaded), Loading::LoadSuccess);
        QCOMPARE(loaded.size(), text.size());
        QCOMPARE(loaded, text);
    }

    void sizeLimit_data()
    {
        QTest::addColumn<int>("extra");
        QTest::addColumn<bool>("loads");
        QTest::newRow("exactly the limit") << 0 << true;
        QTest::newRow("one byte over") << 1 << false;
    }

    void sizeLimit()
    {
        QFETCH(int, extra);
        QFETCH(bool, loads);
        Settings::Instance()->maxFileSize = 1;
        appDir->write("big.txt", QByteArray(1048576 + extra, 'x'));
        const auto c = load(path("big.txt"), -1, 2);
        QVERIFY(c);
        if (loads) {
            QCOMPARE(c->result, Loading::LoadSuccess);
            QCOMPARE(c->text.size(), 1048576);
            QCOMPARE(c->reload, 2);
            QCOMPARE(c->lineNum, 7);
            QCOMPARE(c->codset, 1);
        } else {
            QCOMPARE(c->result, Loading::LoadTooLarge);
            QCOMPARE(c->text, QString());
            QCOMPARE(c->fname, path("big.txt"));
            QCOMPARE(c->reload, -1);
            QCOMPARE(c->lineNum, 0);
            QCOMPARE(c->posInLine, 0);
            QCOMPARE(c->editlock, false);
            QCOMPARE(c->codset, 4);
            QCOMPARE(c->lb, 1);
        }
    }

    void largeShiftJisFile()
    {
        // Several read chunks, with characters cut at their edges.
        QString text;
        while (text.size() < 600000)
            text += japanese;
        const QByteArray bytes = encoded("Shift_JIS", text);
        for (int shift = 0; shift < 2; ++shift) {
            appDir->write("large.txt", QByteArray(shift, 'a') + bytes);
            const auto c = load(path("large.txt"), 1, 2);
            QVERIFY(c);
            QCOMPARE(c->result, Loading::LoadSuccess);
            QVERIFY(c->text == QString(shift, 'a') + text);
        }
    }

    void detectionFailureBoxWhileTheThreadWaits()
    {
        Settings::Instance()->newfile_codeset = 0;
        Settings::Instance()->newfile_lb = 1;
        appDir->write("tiny.txt", "ab");
        QThread* shownOn = nullptr;
        int boxes = 0;
        Prompt::setMessageResponder([&](const Prompt::Message& m) {
            shownOn = QThread::currentThread();
            boxes += m.title == "Auto Detection" ? 1 : 100;
            return QMessageBox::Ok;
        });
        const auto c = load(path("tiny.txt"), -1, 2);
        Prompt::setMessageResponder(nullptr);
        QVERIFY(c);
        QCOMPARE(boxes, 1);
        QCOMPARE(shownOn, QThread::currentThread());
        QCOMPARE(c->result, Loading::LoadSuccess);
        QCOMPARE(c->text, QString("ab"));
        QCOMPARE(c->codset, 0);
        QCOMPARE(c->lb, 1);
    }

    void readFileWithoutThread()
    {
        appDir->write("file.txt", encoded("EUC-JP", japanese).repeated(100));
        int codset = -1;
        int lb = 0;
        QString text;
        QCOMPARE(Loading::ReadFile(path("file.txt"), codset, lb, text), Loading::LoadSuccess);
        QCOMPARE(codset, 2);
        QCOMPARE(lb, 2);
        QCOMPARE(text, japanese.repeated(100));
    }
};

QTEST_MAIN(TestLoading)
#include "tst_loading.moc"

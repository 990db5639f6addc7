// Every writer of an ini file stores text of any kind exactly, and the next
// start reads it back the same: characters outside the Basic Multilingual
// Plane, a leading U+FEFF, a lone surrogate, and NaN where a number is kept.

#include "app/filehistory.h"
#include "app/workgroup.h"
#include "common/testenv.h"
#include "core/settings/cmdconfig.h"
#include "core/settings/keywordhistory.h"
#include "core/settings/settings.h"
#include "dialogs/optiondialog.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QSettings>
#include <QTableView>
#include <QTextCodec>
#include <QtTest>

#include <cmath>
#include <functional>

namespace {

bool isUtf8(const QByteArray& bytes)
{
    QTextCodec::ConverterState state;
    QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    return state.invalidChars == 0 && state.remainingChars == 0;
}

// Accepts the options dialog after giving command the short name through
// the key-capture dialog, as a user does on the key page.
void setShortName(const QString& command, const QString& shortName)
{
    Prompt::setDialogResponder([&](QDialog* dialog) {
        if (dialog->objectName() == QLatin1String("optionDialog")) {
            auto* table = dialog->findChild<QTableView*>("tblCmdKeys");
            QAbstractItemModel* model = table->model();
            for (int r = 0; r < model->rowCount(); ++r) {
                if (model->index(r, 0).data().toString() == command)
                    emit table->doubleClicked(model->index(r, 0));
            }
            return int(QDialog::Accepted);
        }
        dialog->findChild<QLineEdit*>("le_cmdname")->setText(shortName);
        return int(QDialog::Accepted);
    });
    QList<CmdKeyRecord> records;
    optionDialog::Popup(&records, nullptr);
    Prompt::setDialogResponder(nullptr);
}

// A writer of one ini file: stores a value the way the program does and
// says what went wrong; reads it back as the next start does.
struct Writer {
    QString file;  // in the program folder
    bool utf8;     // the file's own text is UTF-8 (not QSettings' escapes)
    std::function<QString(const QVariant&)> store;
    std::function<QVariant()> readAtStart;
};

QString failureOf(const IniWriteResult& result)
{
    return result.ok() ? QString() : result.message();
}

Writer writerNamed(const QString& name, const QString& folder, PromptRecorder& prompts)
{
    Settings* s = Settings::Instance();
    const auto restart = [s] {
        s->replacehist.clear();
        s->FileHistory.clear();
        s->exec_prog1.clear();
        s->cols_add = 0;
        s->Load();
    };
    if (name == "tavrin.ini, session")
        return {"tavrin.ini", true,
            [s](const QVariant& v) {
                s->replacehist = QStringList{v.toString()};
                return failureOf(s->SaveSession({}, {}));
            },
            [s, restart] {
                restart();
                return QVariant(s->replacehist.value(0));
            }};
    if (name == "tavrin.ini, options")
        return {"tavrin.ini", true,
            [s](const QVariant& v) {
                if (v.userType() == QMetaType::Double)
                    s->cols_add = v.toDouble();
                else
                    s->exec_prog1 = v.toString();
                return failureOf(s->SaveOptions());
            },
            [s, restart] {
                restart();
                return std::isnan(s->cols_add) ? QVariant(s->cols_add) : QVariant(s->exec_prog1);
            }};
    if (name == "filehistory.ini")
        return {"filehistory.ini", true,
            [s](const QVariant& v) {
                s->FileHistory = QStringList{v.toString()};
                return failureOf(s->SaveSession({}, {}));
            },
            [s, restart] {
                restart();
                return QVariant(s->FileHistory.value(0));
            }};
    if (name == "userscript.ini")
        return {"userscript.ini", true,
            [s](const QVariant& v) {
                s->scriptFile[0] = v.toString();
                return failureOf(s->SaveSession({}, {}));
            },
            [s, restart] {
                s->scriptFile[0].clear();
                restart();
                return QVariant(s->scriptFile[0]);
            }};
    if (name == "workgroup")
        return {"wkgrp/workgroup.ini", true,
            [folder](const QVariant& v) {
                QDir(folder).mkpath("wkgrp");
                return failureOf(Workgroup::write(folder + "wkgrp/workgroup.ini", {v.toString()}, 0));
            },
            [folder] { return QVariant(Workgroup::read(folder + "wkgrp/workgroup.ini").contents.files.value(0)); }};
    if (name == "tavrin.key")
        return {"tavrin.key", true,
            [&prompts](const QVariant& v) {
                setShortName("copyAct", v.toString());
                QStringList shown;
                for (const Prompt::Message& m : prompts.messages)
                    shown << m.text;
                return shown.join('\n');
            },
            [folder] {
                CmdConfig keys;
                keys.Load(folder);
                return QVariant(keys.ShortNames().value("copyAct"));
            }};
    if (name == "keywordhistory.ini")
        return {"keywordhistory.ini", false,
            [folder](const QVariant& v) {
                KeywordHistory history(100, folder);
                history.Add(v.toString(), true, false, false, 0);
                return failureOf(history.Save());
            },
            [folder] {
                KeywordHistory history(100, folder);
                history.Load();
                return QVariant(history.entries().value(0).keyword);
            }};
    return {};
}

}  // namespace

class TestIniWriterText : public QObject
{
    Q_OBJECT

private slots:
    void storedAndReadAtTheNextStart_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("pairs");  // the value holds characters outside the BMP

        const QStringList writers{"tavrin.ini, session", "tavrin.ini, options", "filehistory.ini",
            "userscript.ini", "workgroup", "tavrin.key", "keywordhistory.ini"};
        struct Text {
            const char* name;
            QString text;
            bool pairs;
        };
        const QList<Text> texts{
            {"𠮷", QString::fromUtf8("/home/u/𠮷野家.txt"), true},
            {"😀", QString::fromUtf8("😀"), true},
            {"U+FEFF first", QString(QChar(0xFEFF)) + "abc", false},
            {"lone surrogate", QString("a") + QChar(0xD83D) + "1", false},
        };
        for (const QString& writer : writers) {
            for (const Text& t : texts)
                QTest::newRow(qPrintable(writer + ": " + t.name)) << writer << QVariant(t.text) << t.pairs;
        }
        // The one number of the settings that is not whole.
        QTest::newRow("tavrin.ini, options: NaN") << "tavrin.ini, options" << QVariant(qQNaN()) << false;
    }

    void storedAndReadAtTheNextStart()
    {
        QFETCH(QString, writer);
        QFETCH(QVariant, value);
        QFETCH(bool, pairs);
        TestAppDir dir;
        dir.write("tavrin.ini", "[General]\ntabcolm=6\n[langlist]\nText=txt\n");
        dir.write("tavrin.key", "[shortnames]\ncopyAct=コピー\n");
        Settings::Instance()->Load();
        PromptRecorder prompts;
        const Writer w = writerNamed(writer, dir.path(), prompts);
        QVERIFY(w.store);

        const QString failure = w.store(value);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        const QByteArray bytes = dir.read(w.file);
        QVERIFY2(isUtf8(bytes), bytes.constData());
        if (pairs && w.utf8)
            QVERIFY2(bytes.contains(value.toString().toUtf8()), bytes.constData());

        const QVariant read = w.readAtStart();
        if (value.userType() == QMetaType::Double)
            QVERIFY(std::isnan(read.toDouble()));
        else
            QCOMPARE(read.toString(), value.toString());
        QCOMPARE(Settings::Instance()->tabcolm, 6);
    }

    // A settings file that already holds such a character (a language the
    // user added by hand) loads, and the writers save it with the rest.
    void settingsHoldingAnEmojiLoadAndSave()
    {
        TestAppDir dir;
        dir.write("tavrin.ini", "\xEF\xBB\xBF[General]\ntabcolm=6\n\n[langlist]\nEmoji=😀txt\nText=txt\n");
        Settings* s = Settings::Instance();
        s->Load();
        QCOMPARE(s->langlistNames, (QStringList{"Emoji", "Text"}));
        QCOMPARE(s->langlistValues.value(0), QString::fromUtf8("😀txt"));
        s->geometry = QByteArray("\x01\xd9\xd0\xcb", 4);
        s->tabcolm = 3;
        const IniWriteResult session = s->SaveSession({}, {});
        QVERIFY2(session.ok(), qPrintable(session.message()));
        const IniWriteResult options = s->SaveOptions();
        QVERIFY2(options.ok(), qPrintable(options.message()));
        QVERIFY(dir.read("tavrin.ini").contains("\nEmoji=😀txt\n"));

        s->geometry.clear();
        s->tabcolm = 0;
        s->Load();
        QCOMPARE(s->langlistValues.value(0), QString::fromUtf8("😀txt"));
        QCOMPARE(s->geometry, QByteArray("\x01\xd9\xd0\xcb", 4));
        QCOMPARE(s->tabcolm, 3);
    }

    // A recent file of such a name is in the history at the next start.
    void recentFileOfAnEmojiNameSurvivesARestart()
    {
        TestAppDir dir;
        Settings* s = Settings::Instance();
        s->Load();
        FileHistoryEntry entry;
        entry.path = QString::fromUtf8("/home/u/𠮷野家😀.txt");
        entry.line = 12;
        entry.column = 3;
        FileHistoryEntry::Add(s->FileHistory, entry, 10);
        const QString text = s->FileHistory.last();
        const IniWriteResult saved = s->SaveSession({}, {});
        QVERIFY2(saved.ok(), qPrintable(saved.message()));

        const QByteArray bytes = dir.read("filehistory.ini");
        QVERIFY2(bytes.contains("\xF0\xA0\xAE\xB7"), bytes.constData());  // 𠮷
        QVERIFY2(bytes.contains("\xF0\x9F\x98\x80"), bytes.constData());  // 😀
        QVERIFY2(bytes.contains("=/home/u/𠮷野家😀.txt."), bytes.constData());

        s->FileHistory.clear();
        s->Load();
        QCOMPARE(s->FileHistory, QStringList{text});
        FileHistoryEntry read;
        QVERIFY(FileHistoryEntry::FromText(s->FileHistory.value(0), read));
        QCOMPARE(read.path, entry.path);
        QCOMPARE(read.line, 12);
    }
};

QTEST_MAIN(TestIniWriterText)
#include "tst_iniwritertext.moc"

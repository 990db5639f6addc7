// Every writer of an ini file stores text of any kind exactly, and the next
// start reads it back the same: characters outside the Basic Multilingual
// Plane, a leading U+FEFF, a lone surrogate, and NaN where a number is kept.

#include "app/filehistory.h"
#include "app/mainwin.h"
#include "common/iniwriters.h"
#include "common/testenv.h"
#include "core/settings/settings.h"

#include <QMenu>
#include <QSettings>
#include <QStatusBar>
#include <QToolButton>
#include <QTextCodec>
#include <QtTest>

#include <cmath>

namespace {

bool isUtf8(const QByteArray& bytes)
{
    QTextCodec::ConverterState state;
    QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    return state.invalidChars == 0 && state.remainingChars == 0;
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

        const QStringList writers = iniWriterNames();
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

    // Language names written by hand in UTF-8 show as written in the
    // language menu, and the file keeps them so through every save; names
    // QSettings escapes anyway read back the same.
    void languageNamesAsWritten_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("stored");  // the line the file holds after a save
        QTest::newRow("日本語") << QString::fromUtf8("日本語") << QByteArray("日本語=sfx");
        QTest::newRow("😀Emoji") << QString::fromUtf8("😀Emoji") << QByteArray("😀Emoji=sfx");
        QTest::newRow("mixed ASCII") << QString::fromUtf8("C++ソース") << QByteArray("C%2B%2Bソース=sfx");
        QTest::newRow("a space") << QString("My Lang") << QByteArray("My%20Lang=sfx");
        QTest::newRow("a percent sign") << QString("50%") << QByteArray("50%25=sfx");
        QTest::newRow("Latin-1") << QString::fromUtf8("Café") << QByteArray("Café=sfx");
    }

    void languageNamesAsWritten()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, stored);
        TestAppDir dir;
        dir.write("tavrin.ini", "\xEF\xBB\xBF[General]\ntabcolm=6\n\n[langlist]\n" + name.toUtf8() + "=sfx\nText=txt\n");
        // In ascending order of the names.
        const bool first = name < QString("Text");
        const QStringList names = first ? QStringList{name, "Text"} : QStringList{"Text", name};
        const QStringList values = first ? QStringList{"sfx", "txt"} : QStringList{"txt", "sfx"};
        Settings* s = Settings::Instance();
        s->Load();
        QCOMPARE(s->langlistNames, names);
        QCOMPARE(s->langlistValues, values);
        {
            MainWin win;
            auto* button = win.statusBar()->findChild<QToolButton*>(QStringLiteral("langButton"));
            QVERIFY(button && button->menu());
            QStringList shown;
            for (const QAction* action : button->menu()->actions())
                shown << action->text();
            QVERIFY2(shown.contains(name), qPrintable(shown.join(' ')));
        }

        for (int save = 0; save < 2; ++save) {
            const IniWriteResult saved = s->SaveSession({}, {});
            QVERIFY2(saved.ok(), qPrintable(saved.message()));
            const QByteArray bytes = dir.read("tavrin.ini");
            QVERIFY2(bytes.contains("\n" + stored + "\n"), bytes.constData());
            QVERIFY(isUtf8(bytes));
            s->Load();
            QCOMPARE(s->langlistNames, names);
            QCOMPARE(s->langlistValues, values);
        }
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

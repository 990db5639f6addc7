// Qt's own texts in Japanese: the buttons of message boxes and the file
// chooser's labels, from Qt's catalogue (qttranslations5-l10n). Without the
// catalogue nothing changes and nothing fails.

#include "core/widgets/qttranslation.h"

#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <QtTest>

class TestQtTranslation : public QObject
{
    Q_OBJECT

private slots:
    // Has to stay the first test: slots run in the order of declaration, and qtTextsInJapanese()
    // installs the catalogue on the application, after which "Cancel" would no longer come back
    // unchanged.
    void withoutTheCatalogueQtStaysEnglish()
    {
        QTemporaryDir empty;
        QVERIFY(!installQtTranslation(qApp, empty.path()));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    }

    void qtTextsInJapanese_data()
    {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("english");
        QTest::newRow("message box button") << "QPlatformTheme" << "Cancel";
        QTest::newRow("message box yes") << "QPlatformTheme" << "&Yes";
        QTest::newRow("file chooser folder") << "QFileDialog" << "Look in:";
        QTest::newRow("file chooser filter") << "QFileDialog" << "All Files (*)";
    }

    void qtTextsInJapanese()
    {
        QFETCH(QString, context);
        QFETCH(QString, english);
        const QString folder = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
        if (!QFileInfo::exists(folder + "/qtbase_ja.qm"))
            QSKIP("Qt's Japanese catalogue (qttranslations5-l10n) is not installed");
        // The function runs once for each row, but the static variable makes the installation
        // happen once for all of them.
        static const bool installed = installQtTranslation(qApp);
        QVERIFY(installed);
        const QString shown = QCoreApplication::translate(context.toLatin1().constData(), english.toUtf8().constData());
        // translate() returns the source text when it finds no translation, so an equal string
        // means that the catalogue lacks the entry or is not in use.
        QVERIFY2(shown != english, qPrintable(shown));
        // Japanese script in it (kana or kanji).
        bool japanese = false;
        // One such character is enough, since parts like "(*)" or a shortcut letter may stay in
        // Latin script.
        for (const QChar c : shown)
            japanese = japanese || (c.unicode() >= 0x3040 && c.unicode() <= 0x9FFF);
        QVERIFY2(japanese, qPrintable(shown));
    }
};

QTEST_MAIN(TestQtTranslation)
#include "tst_qttranslation.moc"

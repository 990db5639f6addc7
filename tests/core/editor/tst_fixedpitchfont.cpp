// The editor's font as shown: the settings' default family keeps its
// two-cell full-width characters; a font that cannot be used in cells is
// replaced by one that can.

#include "core/editor/fixedpitchfont.h"

#include "common/testenv.h"
#include "core/settings/settings.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QtTest>

class TestFixedPitchFont : public QObject
{
    Q_OBJECT

    static bool installed(const QString& family) { return QFontDatabase().families().contains(family); }

private slots:
    // fonts-ricty-diminished (scripts/install-deps.sh) is the default.
    void defaultFamilyIsShownAsItIs()
    {
        TestAppDir dir;
        Settings::Instance()->Load();
        const QFont asked = Settings::Instance()->font_text;
        QCOMPARE(asked.family(), QStringLiteral("Ricty Diminished"));
        if (!installed(asked.family()))
            QSKIP("Ricty Diminished is not installed");
        const QFont shown = fixedPitchFont(asked);
        QCOMPARE(QFontInfo(shown).family(), QStringLiteral("Ricty Diminished"));
        const QFontMetricsF m(shown);
        const qreal cell = m.horizontalAdvance(QLatin1Char('a'));
        QVERIFY(cell > 0);
        for (const QChar c : QStringLiteral("あア漢　Ａ"))
            QCOMPARE(m.horizontalAdvance(c), 2 * cell);
        QCOMPARE(m.horizontalAdvance(QLatin1Char('W')), cell);
    }

    void unusableFontsAreReplaced_data()
    {
        QTest::addColumn<QString>("family");
        QTest::newRow("proportional") << "DejaVu Sans";
        QTest::newRow("not installed") << "No Such Family 0123";
    }

    void unusableFontsAreReplaced()
    {
        QFETCH(QString, family);
        QFont asked(family);
        asked.setPointSize(13);
        const QFont shown = fixedPitchFont(asked);
        const QFontMetricsF m(shown);
        QCOMPARE(m.horizontalAdvance(QLatin1Char('i')), m.horizontalAdvance(QLatin1Char('W')));
        QCOMPARE(shown.pointSize(), 13);
        // With a Japanese font of two-cell characters on the system, that
        // one is taken.
        if (installed("IPAGothic") || installed("Ricty Diminished"))
            QVERIFY2(fontCellsLineUp(shown), qPrintable(QFontInfo(shown).family()));
    }
};

QTEST_MAIN(TestFixedPitchFont)
#include "tst_fixedpitchfont.moc"

// The editor's font as shown: the settings' default family keeps its
// two-cell full-width characters; a font that cannot be used in cells is
// replaced by one that can.

#include "core/editor/fixedpitchfont.h"

#include "common/testenv.h"
#include "core/text/chartype.h"
#include "core/settings/settings.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QTextLayout>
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

    // Laid out in the shown default font, a line ends where its columns
    // say: no character is drawn over its neighbour.
    void linesEndWhereTheirColumnsSay_data()
    {
        QTest::addColumn<QString>("text");
        QString ascii;
        for (char c = 0x20; c < 0x7F; ++c)
            ascii += QLatin1Char(c);
        QTest::newRow("every printable ASCII character") << ascii;
        QTest::newRow("backticks around a word") << QStringLiteral("- `tavrin`, ```sh");
        QTest::newRow("Japanese and half-width kana") << QStringLiteral("漢字かなｶﾅ ﾊﾟﾋﾟ　全角");
    }

    void linesEndWhereTheirColumnsSay()
    {
        QFETCH(QString, text);
        TestAppDir dir;
        Settings::Instance()->Load();
        int columns = 0;
        for (const QChar c : text)
            columns = CharType::NextColumn(c.unicode(), columns + 1, 8) - 1;
        // The settings' font, and the font that stands in for a
        // proportional one.
        for (const QFont& asked : {Settings::Instance()->font_text, QFont(QStringLiteral("DejaVu Sans"), 14)}) {
            const QFont shown = fixedPitchFont(asked);
            if (!fontCellsLineUp(shown))
                QSKIP("no font of two-cell full-width characters is installed");
            const qreal cell = QFontMetricsF(shown).horizontalAdvance(QLatin1Char('a'));
            QTextLayout layout(text, shown);
            layout.beginLayout();
            const QTextLine line = layout.createLine();
            layout.endLayout();
            QCOMPARE(qRound(line.cursorToX(text.size()) / cell), columns);
        }
    }

    // Column mode is offered for the shown font: the default's dual-width
    // family, which Qt does not flag as fixed pitch, and the system's
    // monospace font count as fixed pitch; a proportional font does not.
    void shownFontsCountAsFixedPitch_data()
    {
        QTest::addColumn<QString>("family");
        QTest::newRow("default") << "Ricty Diminished";
        QTest::newRow("system fixed") << QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family();
        QTest::newRow("proportional") << "DejaVu Sans";
    }

    void shownFontsCountAsFixedPitch()
    {
        QFETCH(QString, family);
        if (!installed(family))
            QSKIP("the family is not installed");
        QFont asked(family);
        asked.setPointSize(14);
        QVERIFY(fontIsFixedPitch(fixedPitchFont(asked)));
        QCOMPARE(fontIsFixedPitch(asked), family != QStringLiteral("DejaVu Sans"));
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

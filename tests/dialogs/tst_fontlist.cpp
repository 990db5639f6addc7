/*
 * Checks FontList against the fonts of the machine: which families its two lists hold, how it
 * fills a QFontComboBox, and how it shows a stored family there. Rows whose font is missing are
 * skipped, so the results depend on what is installed.
 */
#include "dialogs/fontlist.h"

#include <QFontComboBox>
#include <QFontDatabase>
#include <QtTest>

// The font lists of the settings dialogs: a monospaced list holds the
// families whose half-width characters are of one width as the editor
// measures them, the dual-width Japanese fonts included.
class TestFontList : public QObject
{
    Q_OBJECT

private:
    // The comparison respects letter case, so callers pass the family exactly as the font database
    // spells it.
    static bool installed(const QString& family) { return QFontDatabase().families().contains(family); }

    // Returns the entries in the order of the box, so comparing two results also checks order and
    // repeated names.
    static QStringList items(const QFontComboBox& box)
    {
        QStringList listed;
        for (int i = 0; i < box.count(); ++i)
            listed << box.itemText(i);
        return listed;
    }

private slots:
    void monospacedList_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("monospaced");
        QTest::newRow("dual-width Japanese font") << "Ricty Diminished" << true;
        QTest::newRow("dual-width Japanese font of the system") << "IPAGothic" << true;
        QTest::newRow("fixed-pitch font") << "DejaVu Sans Mono" << true;
        QTest::newRow("proportional font") << "DejaVu Sans" << false;
        QTest::newRow("proportional Japanese font") << "IPAPGothic" << false;
    }
    void monospacedList()
    {
        QFETCH(QString, family);
        QFETCH(bool, monospaced);
        if (!installed(family))
            QSKIP(qPrintable(family + " is not installed here"));
        QCOMPARE(FontList::families(true).contains(family), monospaced);
        QVERIFY(FontList::families(false).contains(family));

        QFontComboBox box;
        FontList::setMonospacedOnly(&box, true);
        // The box reports the toolkit's filter flag although its entries come from FontList; the
        // next line checks the entries themselves.
        QCOMPARE(box.fontFilters(), QFontComboBox::MonospacedFonts);
        QCOMPARE(items(box), FontList::families(true));
        FontList::setMonospacedOnly(&box, false);
        QCOMPARE(box.fontFilters(), QFontComboBox::AllFonts);
        QVERIFY(items(box).contains(family));
    }

    // The font combo box's own filter would refill the list by the
    // toolkit's flag when its current font or its filter is set.
    void listSurvivesTheBoxOwnRefill()
    {
        const QString ricty = QStringLiteral("Ricty Diminished");
        if (!installed(ricty))
            QSKIP("Ricty Diminished is not installed (scripts/install-deps.sh installs it)");
        QFontComboBox box;
        FontList::setMonospacedOnly(&box, true);
        const QStringList listed = items(box);
        QVERIFY(listed.contains(ricty));
        // Neither a proportional current font nor setting the same filter again may bring back the
        // toolkit's own selection, so the list is compared whole with the one taken before.
        box.setCurrentFont(QFont(QStringLiteral("DejaVu Sans")));
        box.setFontFilters(QFontComboBox::MonospacedFonts);
        QCOMPARE(items(box), listed);
    }

    void showFamily_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("listed");
        QTest::newRow("listed family: its entry") << "DejaVu Sans Mono" << true;
        QTest::newRow("listed family in other letter case: its entry") << "dejavu sans mono" << true;
        QTest::newRow("family that is not installed: its name") << "No Such Font Family" << false;
    }
    void showFamily()
    {
        QFETCH(QString, family);
        QFETCH(bool, listed);
        // The test asks for the database's spelling, not for family, because installed() would
        // miss the lower-case row.
        if (listed && !installed(QStringLiteral("DejaVu Sans Mono")))
            QSKIP("DejaVu Sans Mono is not installed here");
        QFontComboBox box;
        FontList::setMonospacedOnly(&box, true);
        // Connected after the list is filled, so it counts what showFamily() itself emits. Showing
        // a stored family must not look like a choice of the user.
        QSignalSpy reported(&box, &QComboBox::currentTextChanged);
        FontList::showFamily(&box, family);
        QCOMPARE(box.currentText().toLower(), family.toLower());
        // A family outside the list leaves the index at -1, and its name stands as the text of the
        // box.
        QCOMPARE(box.currentIndex() >= 0, listed);
        QCOMPARE(reported.count(), 0);
        // Switching the list keeps it.
        FontList::setMonospacedOnly(&box, false);
        QCOMPARE(box.currentText().toLower(), family.toLower());
    }
};

QTEST_MAIN(TestFontList)
#include "tst_fontlist.moc"

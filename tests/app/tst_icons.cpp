/*
 * Checks the pictures bundled under :/icon against one table of file names and sizes. The table
 * feeds the data rows of the loading and transparency tests, which therefore run once per icon,
 * and it is also compared with the bundle's real contents in both directions. Adding, renaming or
 * removing an icon thus needs the same change in the table. The resources are initialised once
 * before the first test, since the tests look their files up by resource path.
 */
#include "app/resources.h"

#include <QDirIterator>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSet>
#include <QtTest>

namespace {

// One row of the table; the size is in pixels and must match the stored picture exactly, as no
// scaling takes place before the comparison.
struct IconName {
    const char* name;
    int width;
    int height;
};

// Every icon the program names, with the size it is drawn at: 32 x 32, the
// search option switches at twice the size of their buttons.
const IconName kIcons[] = {
        {"[A-Z]Off.png", 60, 32},
        {"[A-Z]On.png", 60, 32},
        {"AaOff.png", 48, 32},
        {"AaOn.png", 48, 32},
        {"allgrep.png", 32, 32},
        {"Autogrep.png", 32, 32},
        {"backup_wizard.png", 32, 32},
        {"backups.png", 32, 32},
        {"branch_open-on.png", 32, 32},
        {"color.png", 32, 32},
        {"delete.png", 32, 32},
        {"diffnext.png", 32, 32},
        {"diffprev.png", 32, 32},
        {"document-close.png", 32, 32},
        {"document-new-4.png", 32, 32},
        {"document-open-5.png", 32, 32},
        {"document-print-3.png", 32, 32},
        {"document-print-preview-3.png", 32, 32},
        {"document-print-property.png", 32, 32},
        {"document-save-3.png", 32, 32},
        {"document-save-4.png", 32, 32},
        {"document-save-as-3.png", 32, 32},
        {"edit-copy-4.png", 32, 32},
        {"edit-cut-4.png", 32, 32},
        {"edit-find-5.png", 32, 32},
        {"edit-paste-4.png", 32, 32},
        {"edit-redo-4.png", 32, 32},
        {"edit-replace-4.png", 32, 32},
        {"edit-select-all-2.png", 32, 32},
        {"edit-undo-4.png", 32, 32},
        {"edit_diff.png", 32, 32},
        {"editdown.png", 32, 32},
        {"editup.png", 32, 32},
        {"email.png", 32, 32},
        {"exit.png", 32, 32},
        {"fileinfo.png", 32, 32},
        {"flag.png", 32, 32},
        {"flag1.png", 32, 32},
        {"flag1y.png", 32, 32},
        {"flag2.png", 32, 32},
        {"flag2y.png", 32, 32},
        {"flag3.png", 32, 32},
        {"flag3y.png", 32, 32},
        {"flag4.png", 32, 32},
        {"flag4y.png", 32, 32},
        {"flag5.png", 32, 32},
        {"flag5y.png", 32, 32},
        {"folder.png", 32, 32},
        {"folder_explorer.png", 32, 32},
        {"fontSelect.png", 32, 32},
        {"go-bottom-4.png", 32, 32},
        {"go-down-4.png", 32, 32},
        {"go-down-5.png", 32, 32},
        {"go-first-3.png", 32, 32},
        {"go-jump-3.png", 32, 32},
        {"go-last-3.png", 32, 32},
        {"go-top-4.png", 32, 32},
        {"go-up-4.png", 32, 32},
        {"go-up-5.png", 32, 32},
        {"grep.png", 32, 32},
        {"group_stroke.png", 32, 32},
        {"help.png", 32, 32},
        {"languange.png", 32, 32},
        {"layoutedit.png", 32, 32},
        {"leftoverwrite.png", 32, 32},
        {"leftoverwriteNext.png", 32, 32},
        {"lock.png", 32, 32},
        {"next.png", 32, 32},
        {"option.png", 32, 32},
        {"pdf.png", 32, 32},
        {"Pelquor.png", 32, 32},
        {"pelquor.png", 32, 32},
        {"plus.png", 32, 32},
        {"previous.png", 32, 32},
        {"qt-logo.png", 32, 32},
        {"question.png", 32, 32},
        {"readonly.png", 32, 32},
        {"rightoverwrite.png", 32, 32},
        {"rightoverwriteNext.png", 32, 32},
        {"scroll_link.png", 32, 32},
        {"scroll_unlink.png", 32, 32},
        {"search_field.png", 32, 32},
        {"setting_tools.png", 32, 32},
        {"Slenwick.png", 32, 32},
        {"slenwick.png", 32, 32},
        {"snippets.png", 32, 32},
        {"swap.png", 32, 32},
        {"tavrin.png", 32, 32},
        {"toggle.png", 32, 32},
        {"toggle_expand.png", 32, 32},
        {"token_quantifier.png", 32, 32},
        {"ungrep.png", 32, 32},
        {"update.png", 32, 32},
        {"WordOff.png", 64, 32},
        {"WordOn.png", 64, 32},
};

}  // namespace

class TestIcons : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initTavrinResources(); }

    // The file name doubles as the row's name, so a failure report tells which icon is concerned.
    // The transparency test reuses these rows and fetches just the name from them.
    void loads_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        for (const IconName& icon : kIcons)
            QTest::newRow(icon.name) << QString::fromLatin1(icon.name) << QSize(icon.width, icon.height);
    }

    void loads()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        const QString path = ":/icon/" + name;
        const QPixmap pixmap(path);
        QVERIFY2(!pixmap.isNull(), qPrintable(path + " does not load"));
        QCOMPARE(pixmap.size(), size);
        const QIcon icon(path);
        QVERIFY(!icon.isNull());
        // A QIcon made from a file name can be non-null even if the file gives no picture, so a
        // pixmap is requested to make it really load and scale one.
        QVERIFY(!icon.pixmap(16, 16).isNull());
        // The form without the slash after the colon finds the same file.
        QVERIFY2(!QPixmap(":icon/" + name).isNull(), qPrintable(":icon/" + name + " does not load"));
    }

    // Icons sit on menus, tool bars and buttons of any colour: the
    // background is transparent and something is drawn on it.
    void transparentBackground_data() { loads_data(); }
    void transparentBackground()
    {
        QFETCH(QString, name);
        // One fixed format lets the alpha of each pixel be read the same way. A picture stored
        // without alpha becomes fully opaque here and fails at the corners, while one that did not
        // load stays null and fails the next check.
        const QImage image = QImage(":/icon/" + name).convertToFormat(QImage::Format_ARGB32);
        QVERIFY(image.hasAlphaChannel());
        // These are the last valid column and row, not the size, so the loops below include them.
        const int w = image.width() - 1, h = image.height() - 1;
        for (const QPoint& corner : {QPoint(0, 0), QPoint(w, 0), QPoint(0, h), QPoint(w, h)})
            QCOMPARE(qAlpha(image.pixel(corner)), 0);
        // Counts the pixels that are more than about half opaque; each comparison adds 0 or 1.
        int opaque = 0;
        for (int y = 0; y <= h; ++y) {
            for (int x = 0; x <= w; ++x)
                opaque += qAlpha(image.pixel(x, y)) > 128;
        }
        // More than a twentieth must be drawn. A 32 x 32 icon has 1024 pixels, and 1024 / 20 is 51
        // in whole numbers, so it needs at least 52.
        QVERIFY2(opaque > image.width() * image.height() / 20, "almost nothing drawn");
    }

    // Names are case-sensitive: a file that no code names would be dead
    // weight, and one the list lacks would go untested.
    void bundleHoldsExactlyTheNamedIcons()
    {
        // Sets allow a difference in each direction. They compare names exactly, so Pelquor.png
        // and pelquor.png are two entries and both must be in the bundle.
        QSet<QString> expected;
        for (const IconName& icon : kIcons)
            expected.insert(QString::fromLatin1(icon.name));
        QSet<QString> bundled;
        // Without the flag for subdirectories the iterator lists just the files directly in this
        // folder.
        QDirIterator it(":/icon", QDir::Files);
        while (it.hasNext()) {
            it.next();
            bundled.insert(it.fileName());
        }
        QStringList unnamed = (bundled - expected).values();
        QStringList missing = (expected - bundled).values();
        // A QSet has no fixed order; sorting keeps the lists the same from run to run when a
        // comparison fails.
        unnamed.sort();
        missing.sort();
        QCOMPARE(unnamed, QStringList());
        QCOMPARE(missing, QStringList());
    }

    void secondInitIsHarmless()
    {
        // initTestCase() has already made the first call, so this is a repeated one, and an icon
        // must still load after it.
        initTavrinResources();
        QVERIFY(!QPixmap(":/icon/delete.png").isNull());
    }
};

// QPixmap needs a GUI application object, so the variant without a GUI would not do here.
QTEST_MAIN(TestIcons)
#include "tst_icons.moc"

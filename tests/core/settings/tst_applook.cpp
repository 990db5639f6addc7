// The shared look: the palette of the settings file and the style sheet
// whose relative urls point into the program folder.

#include "core/settings/applook.h"
#include "core/settings/settings.h"
#include "core/text/regularfile.h"

#include "common/fifoguard.h"
#include "common/markprobe.h"
#include "common/testenv.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLineEdit>
#include <QStyle>
#include <QtTest>

#include <cmath>

// Settings::Instance() and the application outlive each test, and Qt Test runs the slots in
// declared order within one process. A style sheet or style set by one test is therefore still
// there for the next, which has to reset what it checks.
class TestAppLook : public QObject
{
    Q_OBJECT

private slots:
    void styleSheet_data();
    void styleSheet();
    void paletteFromSettings();
    void disabledTextReads_data();
    void disabledTextReads();
    void toolTipTextReadsOnItsBase_data();
    void toolTipTextReadsOnItsBase();
    void applySetsLook();
    void widgetsGiveABacktickItsRoom_data();
    void widgetsGiveABacktickItsRoom();
    void fifoStyleSheetLeavesTheDefaultLook();
    void oversizedStyleSheetIsRefused();
};

void TestAppLook::styleSheet_data()
{
    QTest::addColumn<QByteArray>("sheet");
    QTest::addColumn<QString>("expected");
    // The folder ends in a slash because the expected address is just the folder followed by the
    // relative path.
    const QString f = "/opt/tavrin/";
    QTest::newRow("relative") << QByteArray("a { image: url(icons/a.png); }")
                              << "a { image: url(" + f + "icons/a.png); }";
    QTest::newRow("double-quoted") << QByteArray("a { image: url(\"icons/a.png\"); }")
                                   << "a { image: url(\"" + f + "icons/a.png\"); }";
    QTest::newRow("single-quoted, blanks") << QByteArray("url( 'b.png' )") << "url( '" + f + "b.png' )";
    QTest::newRow("resource kept") << QByteArray("url(:/icon/x.png)") << "url(:/icon/x.png)";
    QTest::newRow("quoted resource kept") << QByteArray("url(\":/icon/x.png\")") << "url(\":/icon/x.png\")";
    QTest::newRow("absolute kept") << QByteArray("url(/usr/share/x.png)") << "url(/usr/share/x.png)";
    QTest::newRow("scheme kept") << QByteArray("url(file:///x.png) url(qrc:/y.png)")
                                 << "url(file:///x.png) url(qrc:/y.png)";
    QTest::newRow("several") << QByteArray("url(a.png) url(:/b.png) url(c.png)")
                             << "url(" + f + "a.png) url(:/b.png) url(" + f + "c.png)";
    // Nothing is put in front of an empty address; otherwise it would name the folder itself.
    QTest::newRow("empty url") << QByteArray("url()") << "url()";
    QTest::newRow("upper case left alone") << QByteArray("URL(a.png)") << "URL(a.png)";
    // The length 15 counts the NUL and the ten characters after it. Without it QByteArray would
    // end at the NUL, and the cut would already be made before the call.
    QTest::newRow("cut at NUL") << QByteArray("a {}\0url(b.png)", 15) << "a {}";
    // A lone E9 byte is not valid UTF-8. It has to arrive as the character U+00E9, not as a
    // replacement character.
    QTest::newRow("Latin-1 bytes") << QByteArray("/* \xe9 */") << QString::fromLatin1("/* \xe9 */");
}

void TestAppLook::styleSheet()
{
    QFETCH(QByteArray, sheet);
    QFETCH(QString, expected);
    QCOMPARE(AppLook::styleSheet(sheet, "/opt/tavrin/"), expected);
}

void TestAppLook::paletteFromSettings()
{
    TestAppDir dir;
    // The file must be written before Load, which gets no path and finds it through the TestAppDir
    // made above.
    dir.write("tavrin.ini", "[palette]\nWindow=#102030\nHighlightedText=#abcdef\n");
    Settings* s = Settings::Instance();
    s->Load();
    const QPalette p = AppLook::palette(*s);
    // One stored colour serves all three groups. Text is left out of this loop because its
    // disabled colour has to differ from the enabled one.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        QCOMPARE(p.color(group, QPalette::Window), QColor("#102030"));
        QCOMPARE(p.color(group, QPalette::HighlightedText), QColor("#abcdef"));
        QCOMPARE(p.color(group, QPalette::Base), QColor("#191919"));  // the default of the key
    }
    QCOMPARE(p.color(QPalette::Active, QPalette::Text), QColor("#ffffff"));
}

namespace {

// The palette of a settings file holding ini (the defaults for none).
QPalette paletteOf(const QByteArray& ini)
{
    TestAppDir dir;
    // No file is written for empty input, so Load falls back to the defaults instead of keeping
    // the values of an earlier test.
    if (!ini.isEmpty())
        dir.write("tavrin.ini", ini);
    Settings* s = Settings::Instance();
    s->Load();
    return AppLook::palette(*s);
}

// WCAG's contrast ratio of two colours, from 1 (alike) to 21.
double contrast(const QColor& a, const QColor& b)
{
    auto luminance = [](const QColor& c) {
        // Undoes the sRGB curve, since luminance is a weighted sum of linear light; the channel
        // values come in as 0 to 1.
        auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    // The added 0.05 keeps black from causing a division by zero and sets the upper end: white on
    // black gives 1.05 / 0.05 = 21.
    const double la = luminance(a) + 0.05;
    const double lb = luminance(b) + 0.05;
    // The lighter colour goes on top, so the arguments may come in either order.
    return la > lb ? la / lb : lb / la;
}

}  // namespace

void TestAppLook::disabledTextReads_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::newRow("defaults") << QByteArray();
    // Dimming has to work in both directions: the default white text on a dark base must get
    // darker, the black text here lighter. No disabled colours are stored, so they have to be
    // derived.
    QTest::newRow("stored light palette")
        << QByteArray("[palette]\nWindow=#f0f0f0\nWindowText=#000000\nBase=#ffffff\nText=#000000\n"
                      "Button=#f0f0f0\nButtonText=#000000\n");
}

// Disabled entries read on what they stand on (text on the base, button
// text on the button, and both on the window, as menus show them), and
// still look disabled: dimmer than enabled ones.
void TestAppLook::disabledTextReads()
{
    QFETCH(QByteArray, ini);
    const QPalette p = paletteOf(ini);
    const struct {
        QPalette::ColorRole text;
        QPalette::ColorRole background;
    } pairs[] = {{QPalette::Text, QPalette::Base}, {QPalette::ButtonText, QPalette::Button},
        {QPalette::Text, QPalette::Window}, {QPalette::ButtonText, QPalette::Window}};
    for (const auto& pair : pairs) {
        const QColor disabled = p.color(QPalette::Disabled, pair.text);
        const QColor enabled = p.color(QPalette::Active, pair.text);
        // The background comes from the disabled group as well, because that is what a disabled
        // widget paints behind its text.
        const QColor background = p.color(QPalette::Disabled, pair.background);
        const QString what = disabled.name() + " on " + background.name();
        // WCAG asks for 4.5 with text of normal size.
        QVERIFY2(contrast(disabled, background) >= 4.5, qPrintable(what));
        // Together the two checks leave a band: black on white has 21, so its disabled text must
        // lie at 4.5 or more and below 19.
        QVERIFY2(contrast(disabled, background) < contrast(enabled, background) - 2, qPrintable(what));
    }
}

void TestAppLook::toolTipTextReadsOnItsBase_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("storedText");  // empty: the default must read
    QTest::newRow("defaults") << QByteArray() << QString();
    // Only the base is stored, so the text colour has to follow from it: a light tip needs dark
    // text.
    QTest::newRow("stored base only") << QByteArray("[palette]\nToolTipBase=#ffffe0\n") << QString();
    QTest::newRow("stored text wins") << QByteArray("[palette]\nToolTipText=#ff0000\n") << QString("#ff0000");
}

void TestAppLook::toolTipTextReadsOnItsBase()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, storedText);
    const QPalette p = paletteOf(ini);
    const QColor text = p.color(QPalette::Active, QPalette::ToolTipText);
    // Lightness runs from 0 to 255. The stored base #ffffe0 is at about 240, so the text must be
    // at about 112 or below to keep the distance of 128.
    const QColor base = p.color(QPalette::Active, QPalette::ToolTipBase);
    // A stored colour has to come through unchanged, however well it reads, so the distance is not
    // checked for it.
    if (!storedText.isEmpty()) {
        QCOMPARE(text, QColor(storedText));
        return;
    }
    // Far apart in lightness, as dark text on a light tip.
    QVERIFY2(qAbs(text.lightness() - base.lightness()) >= 128,
        qPrintable(text.name() + " on " + base.name()));
}

// A widget gives the backtick, which the default font classes as a mark,
// its own room: with a font read from the settings, and with one a font
// dialog makes, which takes the look's unshaped text from the application.
void TestAppLook::widgetsGiveABacktickItsRoom_data()
{
    QTest::addColumn<bool>("fromDialog");
    QTest::newRow("read from the settings") << false;
    QTest::newRow("made by a font dialog") << true;
}

void TestAppLook::widgetsGiveABacktickItsRoom()
{
    QFETCH(bool, fromDialog);
    Settings* s = Settings::Instance();
    TestAppDir empty;
    s->Load();
    // With a substitute font the measured room would say nothing about the default one.
    if (!QFontDatabase().families().contains(s->font_inp.family()))
        QSKIP("the default font is not installed");
    // This has to come before the fonts are made: a default-constructed QFont copies the
    // application's font as it is at that moment.
    AppLook::apply(*s, empty.path());
    QFont font = s->font_inp;
    if (fromDialog) {
        // Only family and size are set, as a dialog would do; everything else stays as taken over
        // from the application.
        font = QFont();
        font.setFamily(s->font_inp.family());
        font.setPointSize(12);
    }
    QLineEdit keyword;
    keyword.setFont(font);
    const QString text = QStringLiteral("a`b");
    // Guards the next comparison, which two widths of 0 would also pass. The widget's own font is
    // measured because setFont merges the given font with inherited attributes.
    QVERIFY(laidOutRoom(text, 0, keyword.font()) > 0);
    // Index 1 is the backtick and index 0 the letter a; both must take up the same width.
    QCOMPARE(laidOutRoom(text, 1, keyword.font()), laidOutRoom(text, 0, keyword.font()));
}

void TestAppLook::applySetsLook()
{
    Settings* s = Settings::Instance();
    TestAppDir empty;
    s->Load();
    // Style and palette start out different from the expected ones, so the checks below cannot
    // pass on what was there before.
    QApplication::setStyle("Windows");
    QApplication::setPalette(QPalette(Qt::red));
    // Without a sheet in the folder none is set.
    AppLook::apply(*s, empty.path());
    QCOMPARE(QApplication::style()->objectName().toLower(), QString("fusion"));
    QCOMPARE(QApplication::palette().color(QPalette::Window), s->palette_Window);
    QCOMPARE(qApp->styleSheet(), QString());

    TestAppDir dir;
    dir.write("harlund.qss", "QToolButton { image: url(img/t.png); }");
    AppLook::apply(*s, dir.path());
    // The address in the sheet is resolved against the folder given to apply, not against the
    // working directory.
    QCOMPARE(qApp->styleSheet(), "QToolButton { image: url(" + dir.path() + "img/t.png); }");
}

// A FIFO under the style sheet's name would stop both programs at their
// start, waiting for a writer.
void TestAppLook::fifoStyleSheetLeavesTheDefaultLook()
{
    Settings* s = Settings::Instance();
    TestAppDir dir;
    s->Load();
    const QString path = dir.path() + "harlund.qss";
    FifoGuard fifo(path, "QWidget { color: red; }");
    QVERIFY(fifo.made());
    // applySetsLook leaves its sheet on the application, which would spoil the check for an empty
    // one below.
    qApp->setStyleSheet(QString());
    QApplication::setStyle("Windows");

    const QString refusal = AppLook::apply(*s, dir.path());
    QVERIFY(!fifo.finish());
    QCOMPARE(qApp->styleSheet(), QString());
    // A refusal costs only the sheet: style and palette are set all the same.
    QCOMPARE(QApplication::style()->objectName().toLower(), QString("fusion"));
    QCOMPARE(QApplication::palette().color(QPalette::Window), s->palette_Window);
    // The returned text has to name the file, so that the user can find what was refused.
    QVERIFY2(refusal.contains(path), qPrintable(refusal));
}

void TestAppLook::oversizedStyleSheetIsRefused()
{
    Settings* s = Settings::Instance();
    TestAppDir dir;
    s->Load();
    QFile sheet(dir.path() + "harlund.qss");
    QVERIFY(sheet.open(QIODevice::WriteOnly));
    // Growing the file by resize gives it the needed size without building the content in memory.
    // One byte over the limit is the smallest size to be refused.
    QVERIFY(sheet.resize(RegularFile::ProgramFileLimit + 1));
    sheet.close();
    qApp->setStyleSheet(QString());
    const QString refusal = AppLook::apply(*s, dir.path());
    QCOMPARE(qApp->styleSheet(), QString());
    QVERIFY2(refusal.contains(dir.path() + "harlund.qss"), qPrintable(refusal));

    // A sheet that is read, or none at all, is no refusal.
    QVERIFY(QFile::remove(dir.path() + "harlund.qss"));
    // An empty string means no refusal, and a missing sheet counts as that too.
    QCOMPARE(AppLook::apply(*s, dir.path()), QString());
    dir.write("harlund.qss", "QWidget {}");
    QCOMPARE(AppLook::apply(*s, dir.path()), QString());
    // The same process accepts a proper sheet after a refusal, so the refusal leaves nothing
    // behind that blocks later calls.
    QCOMPARE(qApp->styleSheet(), QString("QWidget {}"));
}

// Style, palette and QLineEdit need a QApplication, which this macro creates, unlike the guiless
// one.
QTEST_MAIN(TestAppLook)
#include "tst_applook.moc"

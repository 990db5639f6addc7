/*
 * Gives the running application its look in one pass: style, font, palette, then style sheet. The
 * apply that takes settings turns them into a palette and hands it to the other apply, which does
 * the work; likewise the palette made from settings goes through the one made from an array. The
 * style sheet is read from the folder and its relative paths are rewritten before Qt sees it. A
 * QApplication must exist before apply is called.
 */
#include "core/settings/applook.h"

#include "core/settings/settings.h"
#include "core/text/regularfile.h"

#include <QApplication>
#include <QRegularExpression>

namespace AppLook {

QPalette palette(const Settings& s)
{
    return palette({s.palette_Window, s.palette_WindowText, s.palette_Base, s.palette_AlternateBase,
        s.palette_ToolTipBase, s.palette_ToolTipText, s.palette_Text, s.palette_Button, s.palette_ButtonText,
        s.palette_BrightText, s.palette_Link, s.palette_Highlight, s.palette_HighlightedText});
}

QPalette palette(const std::array<QColor, 13>& colours)
{
    // Paired with the colours by index, so this order must stay the same as the list built from
    // the settings; swapping two entries in one place only would exchange two colours without any
    // error.
    static const QPalette::ColorRole roles[13] = {QPalette::Window, QPalette::WindowText, QPalette::Base,
        QPalette::AlternateBase, QPalette::ToolTipBase, QPalette::ToolTipText, QPalette::Text, QPalette::Button,
        QPalette::ButtonText, QPalette::BrightText, QPalette::Link, QPalette::Highlight, QPalette::HighlightedText};
    QPalette p;
    for (size_t i = 0; i < colours.size(); ++i)
        p.setColor(QPalette::All, roles[i], colours[i]);
    // Runs after the loop, which fills every colour group and would otherwise overwrite the dimmed
    // colours.
    p.setColor(QPalette::Disabled, QPalette::Text, disabledText(p.color(QPalette::Text), p.color(QPalette::Base)));
    p.setColor(QPalette::Disabled, QPalette::ButtonText,
        disabledText(p.color(QPalette::ButtonText), p.color(QPalette::Button)));
    return p;
}

QColor disabledText(const QColor& text, const QColor& background)
{
    // Three fifths of the way from the background to the text: plainly
    // dimmer than enabled text, and at least 4.5:1 against the background
    // for the default dark palette as for a plain light one.
    const double share = 0.6;
    // Worked per channel: text 255 on background 55 gives 55 + 200 * 0.6 = 175, and text 0 on
    // background 255 gives 255 - 153 = 102.
    auto mix = [share](int t, int b) { return qRound(b + (t - b) * share); };
    return QColor(mix(text.red(), background.red()), mix(text.green(), background.green()),
        mix(text.blue(), background.blue()));
}

QString styleSheet(const QByteArray& bytes, const QString& folder)
{
    const int nul = bytes.indexOf('\0');
    QString sheet = QString::fromLatin1(nul < 0 ? bytes : bytes.left(nul));

    // url( then blanks, an optional quote, and the start of the path.
    static const QRegularExpression url(QStringLiteral("url\\(\\s*([\"']?)"));
    int from = 0;
    for (;;) {
        const QRegularExpressionMatch m = url.match(sheet, from);
        if (!m.hasMatch())
            break;
        const int at = m.capturedEnd();
        from = at;
        const QStringRef rest = sheet.midRef(at);
        static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
        if (rest.startsWith(':') || rest.startsWith('/') || scheme.match(rest).hasMatch()
            || rest.startsWith(')') || rest.isEmpty())
            continue;
        sheet.insert(at, folder);
        // Continues behind the inserted folder, so the folder's own name is not searched for url(.
        // With folder "/p/", url("a.png") becomes url("/p/a.png").
        from = at + folder.size();
    }
    return sheet;
}

QString apply(const Settings& settings, const QString& folder)
{
    return apply(palette(settings), folder);
}

QFont unshaped(QFont font)
{
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
    return font;
}

QString apply(const QPalette& palette, const QString& folder)
{
    QApplication::setStyle(QStringLiteral("Fusion"));
    // Widgets given a font of the settings take this from the application
    // font too.
    QApplication::setFont(unshaped(QApplication::font()));
    QApplication::setPalette(palette);
    const RegularFile::ReadResult sheet = RegularFile::read(folder + QStringLiteral("harlund.qss"));
    if (sheet.ok())
        qApp->setStyleSheet(styleSheet(sheet.bytes, folder));
    return sheet.refused() ? sheet.message() : QString();
}

}  // namespace AppLook

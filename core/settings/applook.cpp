#include "core/settings/applook.h"

#include "core/settings/settings.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>

namespace AppLook {

QPalette palette(const Settings& s)
{
    QPalette p;
    const struct {
        QPalette::ColorRole role;
        const QColor& colour;
    } roles[] = {
        {QPalette::Window, s.palette_Window},
        {QPalette::WindowText, s.palette_WindowText},
        {QPalette::Base, s.palette_Base},
        {QPalette::AlternateBase, s.palette_AlternateBase},
        {QPalette::ToolTipBase, s.palette_ToolTipBase},
        {QPalette::ToolTipText, s.palette_ToolTipText},
        {QPalette::Text, s.palette_Text},
        {QPalette::Button, s.palette_Button},
        {QPalette::ButtonText, s.palette_ButtonText},
        {QPalette::BrightText, s.palette_BrightText},
        {QPalette::Link, s.palette_Link},
        {QPalette::Highlight, s.palette_Highlight},
        {QPalette::HighlightedText, s.palette_HighlightedText},
    };
    for (const auto& r : roles)
        p.setColor(QPalette::All, r.role, r.colour);
    p.setColor(QPalette::Disabled, QPalette::Text, Qt::darkGreen);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, Qt::darkGreen);
    return p;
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
        from = at + folder.size();
    }
    return sheet;
}

void apply(const Settings& settings, const QString& folder)
{
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setPalette(palette(settings));
    QFile file(folder + QStringLiteral("harlund.qss"));
    if (file.open(QIODevice::ReadOnly))
        qApp->setStyleSheet(styleSheet(file.readAll(), folder));
}

}  // namespace AppLook

#include "dialogs/texteditsamplewidget.h"

#include "dialogs/optiondialog.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

const QChar Tab = QLatin1Char('\t');
const QChar IdeographicSpace = QChar(0x3000);

}  // namespace

TextEditSampleWidget::TextEditSampleWidget(QWidget* parent) : QWidget(parent)
{
    resize(m_sampleWidth, m_sampleHeight);
}

void TextEditSampleWidget::paintEvent(QPaintEvent*)
{
    if (!m_dialog)
        return;
    using C = ColorScheme;
    const ColorScheme& colors = m_dialog->WorkingColors();
    const optionDialog::PreviewFlags& flags = m_dialog->Preview();

    QPainter painter(this);
    // The sample font of the original is absent here; the style hint finds
    // the desktop's Japanese sans-serif font instead.
    m_sampleFont = QFont(QStringLiteral("MS UI Gothic"));
    m_sampleFont.setStyleHint(QFont::SansSerif);
    m_sampleFont.setPointSize(14);
    painter.setFont(m_sampleFont);
    const QFontMetrics metrics(m_sampleFont);
    m_charWidth = qMax(1, metrics.horizontalAdvance(QLatin1Char(' ')));
    m_lineHeight = metrics.height();
    m_markOffset = m_lineHeight / 5;
    m_markFont = painter.font();
    m_markFont.setPointSize(14 - 2);
    m_smallMarkFont = painter.font();
    m_smallMarkFont.setPointSize(14 - 5);

    painter.fillRect(rect(), colors.color(C::PaletteBase));
    const int h = m_sampleHeight - 40;
    int x = 20;
    int w = m_sampleWidth - 40;
    if (flags.showLineNumber) {
        painter.fillRect(QRect(20, 20, 25, h), colors.color(C::LnumBackColor));
        for (int n = 1; n <= h / m_lineHeight + 1; ++n) {
            drawSampleLine(painter, colors.color(C::LnumForeColor), QPoint(20, 20 + (n - 1) * m_lineHeight),
                QStringLiteral("%1").arg(n, 2));
        }
        x = 45;
        w = m_sampleWidth - 65;
    }
    painter.fillRect(QRect(x, 20, w, h), colors.color(C::BackColor));

    struct Band {
        int x;
        int width;
        C::Role color;
    };
    const QString numbered = QStringLiteral("\t\txxxxxxxxxxxx00%1");
    int row = 0;
    auto line = [&](const QString& text, C::Role textColor, const Band* band = nullptr) {
        const int y = 20 + row * m_lineHeight;
        if (band)
            painter.fillRect(QRect(band->x, y, band->width, m_lineHeight), colors.color(band->color));
        drawSampleLine(painter, colors.color(textColor), QPoint(x, y), text);
        ++row;
    };
    line(QStringLiteral("\t通常テキスト１"), C::ForeColor);
    line(QStringLiteral("\tTABコード") + IdeographicSpace + QStringLiteral("全角スペース"), C::ForeColor);
    line(QStringLiteral("\t範囲選択"), C::ForeColor);
    const Band hl1{x + 60, 130, C::HlBackColor};
    const Band hl2{x, w, C::HlBackColor};
    const Band hl3{x, 150, C::HlBackColor};
    line(numbered.arg(1), C::HlForeColor, &hl1);
    line(numbered.arg(2), C::HlForeColor, &hl2);
    line(numbered.arg(3), C::HlForeColor, &hl3);
    line(QStringLiteral("\t言語設定の予約語(reserve)"), C::ReserveColor);
    line(QStringLiteral("\t言語設定のキーワード(keyword)"), C::KeywordColor);
    line(QStringLiteral("\tコメント文字列(comment)"), C::CommentColor);
    line(QStringLiteral("\t検索キーワード1(findword1)"), C::FindColor1);
    line(QStringLiteral("\t検索キーワード2(findword2)"), C::FindColor2);
    line(QStringLiteral("\t\"文字列(reteral)\""), C::ReteralColor);
    line(QStringLiteral("\ttrue false 数値(value)"), C::ValueColor);
    line(QStringLiteral("\tカーソル行のアンダーライン"), C::ForeColor);
    if (flags.showCursorLine) {
        const int y14 = 20 + 14 * m_lineHeight;
        QPen pen(colors.color(C::CursorColor), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
        painter.setPen(pen);
        painter.drawLine(x, y14, x + w, y14);
    }
    line(QStringLiteral("\t選択行編集"), C::ForeColor);
    const Band cols{x, w, C::ColsColor};
    for (int i = 1; i <= 3; ++i)
        line(numbered.arg(i), C::ForeColor, &cols);
    line(QStringLiteral("\t箱型選択モード"), C::ForeColor);
    const Band box{x + 90, 50, C::BoxColor};
    for (int i = 1; i <= 3; ++i)
        line(numbered.arg(i), C::ForeColor, &box);
    line(QStringLiteral("\tEditLock時の背景"), C::ForeColor);
    const Band lock{x, w, C::EditLockBackColor};
    for (int i = 1; i <= 2; ++i)
        line(numbered.arg(i), C::ForeColor, &lock);
}

void TextEditSampleWidget::drawSampleLine(QPainter& painter, const QColor& color, QPoint start, const QString& text)
{
    const ColorScheme& colors = m_dialog->WorkingColors();
    const optionDialog::PreviewFlags& flags = m_dialog->Preview();
    const QColor ctrl = colors.color(ColorScheme::CtrlColor);
    const QFontMetrics metrics(m_sampleFont);
    const int tabSize = qMax(1, flags.tabSize);

    painter.save();
    const int baseline = start.y() + m_lineHeight;
    const int x0 = start.x();
    int x = x0;
    for (const QChar c : text) {
        if (c == Tab) {
            if (flags.showTab) {
                painter.setPen(ctrl);
                painter.setFont(m_smallMarkFont);
                painter.drawText(QPoint(x + m_markOffset + 3, baseline - m_markOffset), QStringLiteral(">"));
                painter.setFont(m_markFont);
                painter.drawText(QPoint(x + 4, baseline - m_markOffset + m_markOffset / 2), QStringLiteral("-"));
            }
            x += (tabSize - ((x - x0) / m_charWidth) % tabSize) * m_charWidth;
            continue;
        }
        painter.setFont(m_sampleFont);
        if (c == IdeographicSpace && flags.showZenspc) {
            if (x >= 0) {
                painter.setPen(ctrl);
                painter.drawText(QPoint(x + 4, baseline), QString(QChar(0x25A1)));
            }
        } else {
            painter.setPen(color);
            painter.drawText(QPoint(x + 4, baseline), QString(c));
        }
        x += metrics.horizontalAdvance(c);
    }
    if (flags.showCr && x > 0) {
        painter.setFont(m_sampleFont);
        painter.setPen(ctrl);
        painter.drawText(QPoint(x + 4, baseline), QString(QChar(0x2193)));
    }
    painter.restore();
}

/*
 * Measures and paints a fixed table of sample rows. The constructor picks the fonts and derives
 * the blank width, line height and mark offset on which the later layout rests; FitToRows() then
 * enlarges the layout to the widest row. On each paint the colours and switches are read afresh
 * from the dialog, the backgrounds are filled, and every row is drawn as a band with its text on
 * top. Measuring and drawing both step through a row with tabAdvance(), so they have to stay in
 * agreement.
 */
#include "dialogs/texteditsamplewidget.h"

#include "dialogs/optiondialog.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

const QChar Tab = QLatin1Char('\t');
const QChar IdeographicSpace = QChar(0x3000);
const QChar LineEndMark = QChar(0x2193);

// The tab size spin box's largest value.
const int WidestTabSize = 12;

using C = ColorScheme;

// The background band of a row, placed by the text area's left edge x and
// width w.
enum class Band { None, Selection1, Selection2, Selection3, Columns, Box, EditLock };

// One line of the preview: its text, the role that colours the text, and the band painted behind
// it.
struct SampleRow {
    QString text;
    C::Role color;
    Band band;
};

const QVector<SampleRow>& sampleRows()
{
    // Gives rows such as xxxxxxxxxxxx001 to 003, indented by two tabs, so that a band over several
    // rows is easy to follow.
    static const QString numbered = QStringLiteral("\t\txxxxxxxxxxxx00%1");
    // Built once, on the first call. The order is the order on screen, and CursorLineRow is an
    // index into it: a row added before the cursor-line entry has to raise that constant too.
    static const QVector<SampleRow> rows = {
        {QStringLiteral("\t通常テキスト１"), C::ForeColor, Band::None},
        {QStringLiteral("\tTABコード") + IdeographicSpace + QStringLiteral("全角スペース"), C::ForeColor, Band::None},
        {QStringLiteral("\t範囲選択"), C::ForeColor, Band::None},
        {numbered.arg(1), C::HlForeColor, Band::Selection1},
        {numbered.arg(2), C::HlForeColor, Band::Selection2},
        {numbered.arg(3), C::HlForeColor, Band::Selection3},
        {QStringLiteral("\t言語設定の予約語(reserve)"), C::ReserveColor, Band::None},
        {QStringLiteral("\t言語設定のキーワード(keyword)"), C::KeywordColor, Band::None},
        {QStringLiteral("\tコメント文字列(comment)"), C::CommentColor, Band::None},
        {QStringLiteral("\t検索キーワード1(findword1)"), C::FindColor1, Band::None},
        {QStringLiteral("\t検索キーワード2(findword2)"), C::FindColor2, Band::None},
        {QStringLiteral("\t\"文字列(reteral)\""), C::ReteralColor, Band::None},
        {QStringLiteral("\ttrue false 数値(value)"), C::ValueColor, Band::None},
        {QStringLiteral("\tカーソル行のアンダーライン"), C::ForeColor, Band::None},
        {QStringLiteral("\t選択行編集"), C::ForeColor, Band::None},
        {numbered.arg(1), C::ForeColor, Band::Columns},
        {numbered.arg(2), C::ForeColor, Band::Columns},
        {numbered.arg(3), C::ForeColor, Band::Columns},
        {QStringLiteral("\t箱型選択モード"), C::ForeColor, Band::None},
        {numbered.arg(1), C::ForeColor, Band::Box},
        {numbered.arg(2), C::ForeColor, Band::Box},
        {numbered.arg(3), C::ForeColor, Band::Box},
        {QStringLiteral("\tEditLock時の背景"), C::ForeColor, Band::None},
        {numbered.arg(1), C::ForeColor, Band::EditLock},
        {numbered.arg(2), C::ForeColor, Band::EditLock},
    };
    return rows;
}

// The row under whose text the cursor-line mark is drawn.
const int CursorLineRow = 13;

}  // namespace

TextEditSampleWidget::TextEditSampleWidget(QWidget* parent) : QWidget(parent)
{
    // The starting size comes from the member initialisers; FitToRows() can only enlarge it.
    resize(m_sampleWidth, m_sampleHeight);
    setFonts();
}

void TextEditSampleWidget::setFonts()
{
    // The sample font of the original, or this platform's proportional
    // Japanese Gothic in its place, at the same size.
    m_sampleFont = QFont(QStringLiteral("MS UI Gothic"));
    m_sampleFont.setFamilies({QStringLiteral("MS UI Gothic"), QStringLiteral("IPAPGothic")});
    m_sampleFont.setStyleHint(QFont::SansSerif);
    m_sampleFont.setPointSize(14);
    const QFontMetrics metrics(m_sampleFont);
    // At least 1, because tabAdvance() divides by it.
    m_charWidth = qMax(1, metrics.horizontalAdvance(QLatin1Char(' ')));
    m_lineHeight = metrics.height();
    m_markOffset = m_lineHeight / 5;
    m_markFont = m_sampleFont;
    // The dash of a tab mark and its arrow head use two smaller sizes, 12 and 9 points.
    m_markFont.setPointSize(14 - 2);
    m_smallMarkFont = m_sampleFont;
    m_smallMarkFont.setPointSize(14 - 5);
}

void TextEditSampleWidget::FitToRows()
{
    const QFontMetrics metrics(m_sampleFont);
    // Each row is measured from 0 with the widest tab. The 4 is the gap drawSampleLine() leaves
    // before a glyph, so the line-end mark fits as well.
    int widest = 0;
    for (const SampleRow& row : sampleRows())
        widest = qMax(widest, rowEnd(0, row.text, WidestTabSize) + 4 + metrics.horizontalAdvance(LineEndMark));
    // The text area is 40 pixels narrower than the layout, 65 with line
    // numbers; its rows start 20 pixels down.
    m_sampleWidth = qMax(m_sampleWidth, widest + 65);
    // With 25 rows and a line height of 24 this needs 40 + 600 = 640 pixels; at a height of 20 it
    // needs 540, and the initial 560 stays.
    m_sampleHeight = qMax(m_sampleHeight, 40 + sampleRows().size() * m_lineHeight);
    // The form shows the widget 20 pixels shorter than its layout, without
    // the margin under the rows.
    const QSize needed(m_sampleWidth, m_sampleHeight - 20);
    // expandedTo() keeps whichever is larger, so a larger minimum set elsewhere is not reduced.
    setMinimumSize(minimumSize().expandedTo(needed));
}

void TextEditSampleWidget::paintEvent(QPaintEvent*)
{
    if (!m_dialog)
        return;
    const ColorScheme& colors = m_dialog->WorkingColors();
    const optionDialog::PreviewFlags& flags = m_dialog->Preview();

    QPainter painter(this);
    painter.setFont(m_sampleFont);

    painter.fillRect(rect(), colors.color(C::PaletteBase));
    // Leaves 20 pixels above and below the text area.
    const int h = m_sampleHeight - 40;
    int x = 20;
    int w = m_sampleWidth - 40;
    if (flags.showLineNumber) {
        painter.fillRect(QRect(20, 20, 25, h), colors.color(C::LnumBackColor));
        // One number more than the whole rows that fit, so a partly visible last row is numbered
        // too: a height of 520 with lines of 24 gives 21 + 1 = 22.
        for (int n = 1; n <= h / m_lineHeight + 1; ++n) {
            drawSampleLine(painter, colors.color(C::LnumForeColor), QPoint(20, 20 + (n - 1) * m_lineHeight),
                QStringLiteral("%1").arg(n, 2));
        }
        // The 25 pixels of the number column come off the left, and the right edge stays put: at a
        // width of 400, 20 + 360 and 45 + 335 both end at 380.
        x = 45;
        w = m_sampleWidth - 65;
    }
    // Filled after the numbers, so whatever they draw into the text area, such as the line-end
    // mark they get as well, is covered.
    painter.fillRect(QRect(x, 20, w, h), colors.color(C::BackColor));

    // The three selection rows form one selection that starts 60 pixels into the first row, fills
    // the second and ends 150 pixels into the third. These offsets are fixed pixels and do not
    // follow the font or tab size.
    auto bandRect = [x, w](Band band, int y, int height) {
        switch (band) {
        case Band::Selection1:
            return QRect(x + 60, y, 130, height);
        case Band::Selection3:
            return QRect(x, y, 150, height);
        case Band::Box:
            return QRect(x + 90, y, 50, height);
        case Band::Selection2:
        case Band::Columns:
        case Band::EditLock:
            return QRect(x, y, w, height);
        case Band::None:
            break;
        }
        return QRect();
    };
    auto bandColor = [](Band band) {
        switch (band) {
        case Band::Columns:
            return C::ColsColor;
        case Band::Box:
            return C::BoxColor;
        case Band::EditLock:
            return C::EditLockBackColor;
        default:
            return C::HlBackColor;
        }
    };
    const QVector<SampleRow>& rows = sampleRows();
    for (int k = 0; k < rows.size(); ++k) {
        const SampleRow& row = rows.at(k);
        const int y = 20 + k * m_lineHeight;
        // The band goes first, or it would hide the text.
        if (row.band != Band::None)
            painter.fillRect(bandRect(row.band, y, m_lineHeight), colors.color(bandColor(row.band)));
        drawSampleLine(painter, colors.color(row.color), QPoint(x, y), row.text);
        if (k == CursorLineRow && flags.showCursorLine) {
            // The line lies on the top edge of the next row. That row has no band; one there would
            // be painted over the line.
            const int below = y + m_lineHeight;
            painter.setPen(QPen(colors.color(C::CursorColor), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
            painter.drawLine(x, below, x + w, below);
        }
    }
}

// Counts the offset in whole blanks. With blanks of 5 pixels and a tab size of 4, a tab at 0
// advances 20, and one at 20 advances a full 20 again, never 0. tabSize must be at least 1.
int TextEditSampleWidget::tabAdvance(int offset, int tabSize) const
{
    return (tabSize - (offset / m_charWidth) % tabSize) * m_charWidth;
}

// Must advance exactly as drawSampleLine() does, or FitToRows() reserves the wrong width.
int TextEditSampleWidget::rowEnd(int x0, const QString& text, int tabSize) const
{
    const QFontMetrics metrics(m_sampleFont);
    int x = x0;
    for (const QChar c : text)
        x += c == Tab ? tabAdvance(x - x0, tabSize) : metrics.horizontalAdvance(c);
    return x;
}

void TextEditSampleWidget::drawSampleLine(QPainter& painter, const QColor& color, QPoint start, const QString& text)
{
    const ColorScheme& colors = m_dialog->WorkingColors();
    const optionDialog::PreviewFlags& flags = m_dialog->Preview();
    const QColor ctrl = colors.color(ColorScheme::CtrlColor);
    const QFontMetrics metrics(m_sampleFont);
    // A tab size of 0 would make tabAdvance() divide by zero.
    const int tabSize = qMax(1, flags.tabSize);

    painter.save();
    // drawText() takes the baseline, placed here on the row's bottom edge.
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
            // Advances whether or not the mark is drawn, so switching the marks does not shift the
            // text.
            x += tabAdvance(x - x0, tabSize);
            continue;
        }
        // The tab marks may have left a smaller font set.
        painter.setFont(m_sampleFont);
        // With the switch off, the space is drawn as an ordinary character; the advance is the
        // same either way.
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
        painter.drawText(QPoint(x + 4, baseline), QString(LineEndMark));
    }
    // Gives the caller back its own pen and font.
    painter.restore();
}

#pragma once

// The colour preview of the options dialog: a fixed sample of editor text,
// one row per colour element, painted in the dialog's working colours with
// its tab, full-width-space, line-end, cursor-line and line-number switches.
// It paints only.

#include <QFont>
#include <QPoint>
#include <QWidget>

class optionDialog;
class QPainter;

class TextEditSampleWidget : public QWidget
{
public:
    explicit TextEditSampleWidget(QWidget* parent = nullptr);

    // The dialog whose colours and switches are painted; set once its form
    // is built. Nothing is painted before.
    void SetDialog(const optionDialog* dialog) { m_dialog = dialog; }

    // Grows the widget, which the form places and sizes, to hold every row
    // whole at the sample font with the widest tab size.
    void FitToRows();

    // The x where a row's text after its leading tabs starts (tests).
    int CharWidth() const { return m_charWidth; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setFonts();
    // How far a tab at offset pixels from the row's start advances: to the
    // next multiple of tabSize blanks.
    int tabAdvance(int offset, int tabSize) const;
    // The x after the last character of a row drawn from x0 (where its
    // line-end mark goes).
    int rowEnd(int x0, const QString& text, int tabSize) const;
    void drawSampleLine(QPainter& painter, const QColor& color, QPoint start, const QString& text);

    QFont m_sampleFont;
    QFont m_markFont;
    QFont m_smallMarkFont;
    int m_charWidth = 0;
    int m_lineHeight = 0;
    int m_markOffset = 0;
    int m_sampleWidth = 400;
    int m_sampleHeight = 560;
    const optionDialog* m_dialog = nullptr;
};

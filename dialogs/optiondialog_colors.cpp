// The colour page of the options dialog: working colours chosen with the
// colour dialog, the dark preset, colour-scheme files, the colour labels,
// the palette preview and the preview switches.

#include "dialogs/optiondialog.h"

#include "core/settings/applook.h"
#include "core/settings/settings.h"
#include "core/widgets/prompt.h"
#include "platform/programfolder.h"
#include "ui_optiondialog.h"

#include <QColorDialog>
#include <QFileDialog>

namespace {

// Holds the one chooser shared by all option dialogs. The static is created empty on first use,
// and returning a reference lets setColorChooser replace it in place.
optionDialog::ColorChooser& colorChooser()
{
    static optionDialog::ColorChooser chooser;
    return chooser;
}

QColor chooseColor(QWidget* parent, const QColor& initial)
{
    // An empty std::function tests as false, so the standard dialog is used until a chooser has
    // been set. Both ways report a cancel as an invalid colour, which the callers test.
    if (colorChooser())
        return colorChooser()(parent, initial);
    return QColorDialog::getColor(initial, parent, QString());
}

}  // namespace

// Applies to every later choice in the program, not to one dialog. Passing an empty chooser brings
// the standard colour dialog back.
void optionDialog::setColorChooser(ColorChooser chooser)
{
    colorChooser() = std::move(chooser);
}

// Takes the working copy that the colour page edits. It has to run before UpdateColorLabels, which
// paints from m_colors and not from the settings.
void optionDialog::LoadColors()
{
    m_colors.loadFrom(*Settings::Instance());
}

void optionDialog::StoreColors()
{
    // The colours are stored in any case; the return value only decides whether the user is told
    // that a restart is needed.
    if (m_colors.storeTo(*Settings::Instance()))
        Prompt::information(this, QStringLiteral("Palette Change"), QStringLiteral("色の変更は次回プログラム起動で有効です"));
}

void optionDialog::PaintColorLabel(QLabel* label, const QColor& background, const QColor& text)
{
    // The background goes through the style sheet and the text colour through the palette. name()
    // yields "#rrggbb", so any transparency of the colour is left out of the swatch.
    label->setStyleSheet(QStringLiteral("QWidget {background-color: ") + background.name() + QStringLiteral(";}"));
    QPalette palette = label->palette();
    palette.setColor(QPalette::All, QPalette::WindowText, text);
    label->setPalette(palette);
}

void optionDialog::UpdateColorLabels()
{
    using C = ColorScheme;
    // Reads the working colours, so the swatches show choices that have not been accepted yet.
    const auto c = [this](C::Role role) { return m_colors.color(role); };
    const QColor fore = c(C::ForeColor);
    const QColor back = c(C::BackColor);
    // A swatch of a background colour alone writes its name in the editor's
    // text colour only where that reads on it; a chosen text colour is
    // shown as the editor paints it, readable or not.
    const auto nameOn = [&fore](const QColor& background) { return C::readableText(background, fore); };
    PaintColorLabel(ui->lbl_fore, back, fore);
    PaintColorLabel(ui->lbl_cols, c(C::ColsColor), nameOn(c(C::ColsColor)));
    PaintColorLabel(ui->lbl_cursor, c(C::CursorColor), nameOn(c(C::CursorColor)));
    PaintColorLabel(ui->lbl_hlfore, c(C::HlBackColor), c(C::HlForeColor));
    PaintColorLabel(ui->lbl_find1, back, c(C::FindColor1));
    PaintColorLabel(ui->lbl_find2, back, c(C::FindColor2));
    PaintColorLabel(ui->lbl_reserve, back, c(C::ReserveColor));
    PaintColorLabel(ui->lbl_keyword, back, c(C::KeywordColor));
    PaintColorLabel(ui->lbl_reteral, back, c(C::ReteralColor));
    // Label names do not always match the roles: this one shows the line-number pair, and lbl_func
    // below shows BoxColor. Both colours of this pair are chosen, so nameOn is not applied.
    PaintColorLabel(ui->lbl_filename, c(C::LnumBackColor), c(C::LnumForeColor));
    PaintColorLabel(ui->lbl_value, back, c(C::ValueColor));
    PaintColorLabel(ui->lbl_func, c(C::BoxColor), nameOn(c(C::BoxColor)));
    PaintColorLabel(ui->lbl_ctrl, back, c(C::CtrlColor));
    PaintColorLabel(ui->lbl_comment, back, c(C::CommentColor));
    PaintColorLabel(ui->lbl_editlock, c(C::EditLockBackColor), nameOn(c(C::EditLockBackColor)));
    update();
    // The sample text depends on the same working colours and is asked to repaint with the
    // swatches.
    ui->textEditWidget->update();
}

void optionDialog::ApplyPreviewPalette()
{
    using C = ColorScheme;
    // The thirteen colours are passed by position, so their order has to match what
    // AppLook::palette expects; swapping two of them would still compile.
    const QPalette palette = AppLook::palette({m_colors.color(C::PaletteWindow), m_colors.color(C::PaletteWindowText),
        m_colors.color(C::PaletteBase), m_colors.color(C::PaletteAlternateBase), m_colors.color(C::PaletteToolTipBase),
        m_colors.color(C::PaletteToolTipText), m_colors.color(C::PaletteText), m_colors.color(C::PaletteButton),
        m_colors.color(C::PaletteButtonText), m_colors.color(C::PaletteBrightText), m_colors.color(C::PaletteLink),
        m_colors.color(C::PaletteHighlight), m_colors.color(C::PaletteHighlightedText)});
    setPalette(palette);
    // The palette is set on each descendant, because an entry set on a widget itself, such as the
    // swatch text from PaintColorLabel, is not replaced by what it inherits from the dialog.
    for (QWidget* child : findChildren<QWidget*>())
        child->setPalette(palette);
    // Has to come last: the loop has just overwritten the text colours of the swatches.
    UpdateColorLabels();
}

// For roles that only the swatches and the sample show. A cancelled choice leaves the working
// colour alone, and the dialog's own palette is not rebuilt.
void optionDialog::ChooseColor(ColorScheme::Role role)
{
    const QColor chosen = chooseColor(this, m_colors.color(role));
    if (!chosen.isValid())
        return;
    m_colors.setColor(role, chosen);
    UpdateColorLabels();
}

// These slots are connected by name in setupUi, so each has to match a button of the form; a
// renamed button compiles but loses its action. The new BackColor also shows behind the other
// swatches painted on it, such as lbl_comment.
void optionDialog::on_pb_c01_clicked() { ChooseColor(ColorScheme::BackColor); }
void optionDialog::on_pb_c02_clicked() { ChooseColor(ColorScheme::ForeColor); }
void optionDialog::on_pb_c03_clicked() { ChooseColor(ColorScheme::ColsColor); }
void optionDialog::on_pb_c04_clicked() { ChooseColor(ColorScheme::HlBackColor); }
void optionDialog::on_pb_c05_clicked() { ChooseColor(ColorScheme::HlForeColor); }
void optionDialog::on_pb_c06_clicked() { ChooseColor(ColorScheme::CommentColor); }
void optionDialog::on_pb_c07_clicked() { ChooseColor(ColorScheme::FindColor1); }
void optionDialog::on_pb_c08_clicked() { ChooseColor(ColorScheme::ReserveColor); }
void optionDialog::on_pb_c09_clicked() { ChooseColor(ColorScheme::ReteralColor); }
void optionDialog::on_pb_c10_clicked() { ChooseColor(ColorScheme::LnumForeColor); }
void optionDialog::on_pb_c11_clicked() { ChooseColor(ColorScheme::ValueColor); }
void optionDialog::on_pb_c12_clicked() { ChooseColor(ColorScheme::BoxColor); }
void optionDialog::on_pb_c14_clicked() { ChooseColor(ColorScheme::CtrlColor); }
void optionDialog::on_pb_c17_clicked() { ChooseColor(ColorScheme::LnumBackColor); }
void optionDialog::on_pb_c18_clicked() { ChooseColor(ColorScheme::CursorColor); }
void optionDialog::on_pb_c19_clicked() { ChooseColor(ColorScheme::EditLockBackColor); }
void optionDialog::on_pb_c23_clicked() { ChooseColor(ColorScheme::FindColor2); }
void optionDialog::on_pb_c24_clicked() { ChooseColor(ColorScheme::KeywordColor); }

// Window colours have their own setter instead of setColor, and the palette of the whole dialog is
// rebuilt so that the choice is seen at once.
void optionDialog::on_pb_base_clicked()
{
    const QColor chosen = chooseColor(this, m_colors.color(ColorScheme::PaletteWindow));
    if (!chosen.isValid())
        return;
    m_colors.setWindowBackground(chosen);
    ApplyPreviewPalette();
}

void optionDialog::on_pb_text_clicked()
{
    const QColor chosen = chooseColor(this, m_colors.color(ColorScheme::PaletteWindowText));
    if (!chosen.isValid())
        return;
    m_colors.setWindowText(chosen);
    ApplyPreviewPalette();
}

void optionDialog::on_pb_dark_clicked()
{
    // Replaces working colours without asking; the settings keep the old ones until OK.
    m_colors.applyDarkPreset();
    ApplyPreviewPalette();
}

void optionDialog::on_btnColorSave_clicked()
{
    const QString path = Prompt::saveFileName(
        this, QStringLiteral("Save as Color settings file"), Settings::Instance()->appDir);
    if (path.isEmpty())
        return;
    // Writes the working colours, including changes not yet accepted with OK.
    if (!m_colors.saveFile(path))
        Prompt::critical(this, QStringLiteral("tavrin"), QStringLiteral("%1 に書き込めませんでした。").arg(path));
}

void optionDialog::on_btnColorLoad_clicked()
{
    const QString path = Prompt::openFileName(this, tr("Select Color settings file"),
        Settings::Instance()->appDir, tr("ini Files (*.ini);;All Files (*)"));
    if (path.isEmpty())
        return;
    // A value that names no colour keeps the working colour; the user is
    // told which keys those were.
    const ColorScheme::LoadResult loaded = m_colors.loadFile(path);
    // A refused file ends here, before the palette is rebuilt. Unreadable single values do not
    // stop the load: the preview is refreshed first and the warning follows, so the user reads it
    // with the new colours in view.
    if (!loaded.refusal.isEmpty()) {
        Prompt::critical(this, QStringLiteral("tavrin"), loaded.refusal);
        return;
    }
    ApplyPreviewPalette();
    if (!loaded.invalidKeys.isEmpty()) {
        Prompt::warning(this, QStringLiteral("tavrin"),
            QStringLiteral("次の色の値が読めないため、元の色のままにしました。\n")
                + loaded.invalidKeys.join(QLatin1Char('\n')));
    }
}

// Only repaints. On OK the settings are written from the controls, not from m_preview, so each
// switch slot has to keep the flag equal to its control.
void optionDialog::PreviewChanged()
{
    update();
    ui->textEditWidget->update();
}

void optionDialog::on_chk_linenumber_clicked(bool checked)
{
    m_preview.showLineNumber = checked;
    PreviewChanged();
}

void optionDialog::on_chk_cursorback_clicked(bool checked)
{
    m_preview.showCursorLine = checked;
    PreviewChanged();
}

void optionDialog::on_chk_zenspc_clicked(bool checked)
{
    m_preview.showZenspc = checked;
    PreviewChanged();
}

void optionDialog::on_chk_tab_clicked(bool checked)
{
    m_preview.showTab = checked;
    PreviewChanged();
}

void optionDialog::on_chk_cr_clicked(bool checked)
{
    m_preview.showCr = checked;
    PreviewChanged();
}

// valueChanged also fires when code sets the value, unlike the clicked signals above; the
// constructor therefore blocks it while loading.
void optionDialog::on_tabcolm_valueChanged(int value)
{
    m_preview.tabSize = value;
    PreviewChanged();
}

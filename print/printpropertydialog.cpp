/*
 * Moves the print settings between the Settings record and the controls of a form. The constructor
 * fills the controls from the record it is given, and store() copies them back, so the two
 * assignment lists mirror each other and a new setting needs a line in both. Nothing reaches the
 * record before store() runs. Popup() joins the steps on the process-wide record and reports
 * whether it was written.
 */
#include "print/printpropertydialog.h"

#include "core/settings/settings.h"
#include "core/widgets/dialogdefault.h"
#include "core/widgets/prompt.h"
#include "core/widgets/windowminimum.h"
#include "ui_printpropertydialog.h"

printPropertyDialog::printPropertyDialog(QWidget* parent, const Settings& s)
    : QDialog(parent), ui(new Ui::printPropertyDialog)
{
    // setupUi() creates the controls that the ui pointers name, so it has to run before any line
    // that uses them.
    ui->setupUi(this);
    DialogDefault::pressOnReturn(this, ui->buttonBox);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // Larger fonts than the form was drawn with need more than its initial
    // size; grow up to the form's maximum, and past it where the rows would
    // be squeezed.
    WindowMinimum::fitToLayout(this);
    // Each dimension is raised to the size hint first and capped at the maximum after that: a form
    // of 400 x 300 with a hint of 450 x 280 asks for 450 x 300, provided the maximum allows it.
    resize(size().expandedTo(sizeHint()).boundedTo(maximumSize()));

    ui->le_head_left->setText(s.print_head_left);
    ui->le_head_center->setText(s.print_head_center);
    ui->le_head_right->setText(s.print_head_right);
    ui->le_foot_left->setText(s.print_foot_left);
    ui->le_foot_center->setText(s.print_foot_center);
    ui->le_foot_right->setText(s.print_foot_right);
    ui->pfont->setCurrentFont(s.font_print);
    ui->pfontsize->setValue(s.font_print.pointSize());
    ui->topmargin->setValue(s.print_top_margin);
    ui->leftmargin->setValue(s.print_left_margin);
    ui->rightmargin->setValue(s.print_right_margin);
    ui->bottommargin->setValue(s.print_bottom_margin);
    ui->gb_header->setChecked(s.print_header);
    ui->gb_footer->setChecked(s.print_footer);
    ui->chk_lineno->setChecked(s.print_lineno);
    ui->chk_linenozero->setChecked(s.print_linenozero);
    ui->chk_headline->setChecked(s.print_headline);
    ui->chk_footline->setChecked(s.print_footline);
    ui->chk_columnlayout->setChecked(s.print_columnlayout);
}

printPropertyDialog::~printPropertyDialog()
{
    // The ui object is a plain struct outside Qt's parent-child ownership, so it is deleted by
    // hand; the controls it points to are children of the dialog and go with it.
    delete ui;
}

void printPropertyDialog::store(Settings& s) const
{
    // The combo box offers only installed families; a font it could not
    // show keeps its own family.
    QFont font = s.font_print;
    const QString family = ui->pfont->currentFont().family();
    // QFontInfo gives the family that is really used for the stored font. If the stored family is
    // missing and Qt substitutes another, a box showing that substitute counts as unchanged and
    // the stored name survives; choosing a different family replaces it.
    if (!family.isEmpty() && QFontInfo(s.font_print).family() != family)
        font.setFamily(family);
    // The size is written whether or not the family changed. Since font began as a copy of the
    // stored one, its other attributes carry over.
    font.setPointSize(ui->pfontsize->value());
    s.font_print = font;

    s.print_head_left = ui->le_head_left->text();
    s.print_head_center = ui->le_head_center->text();
    s.print_head_right = ui->le_head_right->text();
    s.print_foot_left = ui->le_foot_left->text();
    s.print_foot_center = ui->le_foot_center->text();
    s.print_foot_right = ui->le_foot_right->text();
    s.print_top_margin = ui->topmargin->value();
    s.print_left_margin = ui->leftmargin->value();
    s.print_right_margin = ui->rightmargin->value();
    s.print_bottom_margin = ui->bottommargin->value();
    s.print_header = ui->gb_header->isChecked();
    s.print_footer = ui->gb_footer->isChecked();
    s.print_lineno = ui->chk_lineno->isChecked();
    s.print_linenozero = ui->chk_linenozero->isChecked();
    s.print_headline = ui->chk_headline->isChecked();
    s.print_footline = ui->chk_footline->isChecked();
    s.print_columnlayout = ui->chk_columnlayout->isChecked();
}

bool printPropertyDialog::Popup(QWidget* parent)
{
    Settings* s = Settings::Instance();
    // The dialog gets the record as a const reference and only reads it here, so a cancelled
    // dialog leaves the settings as they were.
    printPropertyDialog dialog(parent, *s);
    if (Prompt::exec(&dialog) != QDialog::Accepted)
        return false;
    dialog.store(*s);
    return true;
}

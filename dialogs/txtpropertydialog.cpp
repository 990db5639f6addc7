/*
 * Fills two lists with the character codes and line breaks, preselects those of the given format,
 * and turns the selection back into a format on request. Popup() runs the whole cycle; the list
 * positions are offset by one from the code indexes, and both directions have to allow for it.
 */
#include "dialogs/txtpropertydialog.h"

#include "core/widgets/dialogdefault.h"
#include "core/widgets/prompt.h"
#include "core/widgets/windowminimum.h"
#include "ui_txtpropertydialog.h"

#include <QPointer>

txtPropertyDialog::txtPropertyDialog(TextFormat format, QWidget* parent)
    : QDialog(parent), ui(new Ui::txtPropertyDialog), m_codeset(format.codeset)
{
    ui->setupUi(this);
    DialogDefault::pressOnReturn(this, ui->buttonBox);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setObjectName(QStringLiteral("txtPropertyDialog"));
    WindowMinimum::fitToLayout(this);

    // "Default" is no code a user picks for a file; it is not offered, and
    // a document in it shows no entry.
    for (auto it = Codesets::begin() + 1; it != Codesets::end(); ++it)
        ui->cb_codeset->addItem(Codesets::name(*it));
    for (int i = 0; i < LineBreakCount; ++i)
        ui->cb_crlf->addItem(LineBreaks::name(*LineBreaks::fromIndex(i)));
    // Index 0, the entry left out, becomes -1, which selects nothing.
    ui->cb_codeset->setCurrentIndex(Codesets::index(m_codeset) - 1);
    ui->cb_crlf->setCurrentIndex(LineBreaks::index(format.lineBreak));
}

// Defined here because the unique_ptr needs the complete Ui class to delete it.
txtPropertyDialog::~txtPropertyDialog() = default;

txtPropertyDialog::Choice txtPropertyDialog::choice() const
{
    Choice c;
    const int codesetItem = ui->cb_codeset->currentIndex();
    // Adds back the one taken off in the constructor; with nothing selected, the original code is
    // kept.
    c.format.codeset = codesetItem >= 0 ? Codesets::fromIndex(codesetItem + 1).value_or(m_codeset) : m_codeset;
    c.format.lineBreak = LineBreaks::fromIndex(ui->cb_crlf->currentIndex()).value_or(LineBreak::CRLF);
    c.reload = m_reload;
    return c;
}

void txtPropertyDialog::on_pushButton_clicked()
{
    // Set before accept(), so choice() reports it.
    m_reload = true;
    accept();
}

std::optional<txtPropertyDialog::Choice> txtPropertyDialog::Popup(TextFormat format, QWidget* parent)
{
    // The dialog can be destroyed along with its parent while it runs. The pointer then turns
    // null, the result stays empty and the delete does nothing.
    QPointer<txtPropertyDialog> dialog = new txtPropertyDialog(format, parent);
    std::optional<Choice> result;
    if (Prompt::exec(dialog) == QDialog::Accepted && dialog)
        result = dialog->choice();
    delete dialog;
    return result;
}

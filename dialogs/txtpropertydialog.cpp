#include "dialogs/txtpropertydialog.h"

#include "core/text/codesets.h"
#include "core/widgets/prompt.h"
#include "ui_txtpropertydialog.h"

#include <QPointer>

txtPropertyDialog::txtPropertyDialog(int codeset, int lineBreak, QWidget* parent)
    : QDialog(parent), ui(new Ui::txtPropertyDialog), m_codeset(codeset)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setObjectName(QStringLiteral("txtPropertyDialog"));

    // "Default" (0) is no code a user picks for a file; it is not offered.
    for (int i = 1; i < CodesetCount; ++i)
        ui->cb_codeset->addItem(QString::fromLatin1(codesetNames[i]));
    for (int i = 0; i < LineBreakCount; ++i)
        ui->cb_crlf->addItem(QString::fromLatin1(lineBreakNames[i]));

    // A codeset outside the table would come back as garbage: it shows the
    // default of new documents instead. 0 shows no entry and is kept.
    if (codeset < 0 || codeset >= CodesetCount)
        m_codeset = newFileCodeset();
    ui->cb_codeset->setCurrentIndex(m_codeset - 1);
    if (lineBreak < 0 || lineBreak >= LineBreakCount)
        lineBreak = newFileLineBreak();
    ui->cb_crlf->setCurrentIndex(lineBreak);
}

txtPropertyDialog::~txtPropertyDialog() = default;

txtPropertyDialog::Choice txtPropertyDialog::choice() const
{
    Choice c;
    const int codesetItem = ui->cb_codeset->currentIndex();
    c.codeset = codesetItem >= 0 ? codesetItem + 1 : m_codeset;
    c.lineBreak = qMax(0, ui->cb_crlf->currentIndex());
    c.reload = m_reload;
    return c;
}

void txtPropertyDialog::on_pushButton_clicked()
{
    m_reload = true;
    accept();
}

bool txtPropertyDialog::Popup(int& codeset, int& lineBreak, bool& reload, QWidget* parent)
{
    QPointer<txtPropertyDialog> dialog = new txtPropertyDialog(codeset, lineBreak, parent);
    const bool accepted = Prompt::exec(dialog) == QDialog::Accepted && dialog;
    if (accepted) {
        const Choice c = dialog->choice();
        codeset = c.codeset;
        lineBreak = c.lineBreak;
        reload = c.reload;
    }
    delete dialog;
    return accepted;
}

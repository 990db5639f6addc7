/*
 * Adapts the history input to folder paths by overriding two virtual methods of InputDialog, one
 * for the extra button and one for the text handed back.
 */
#include "search/inputfolderdialog.h"

#include "core/widgets/prompt.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

bool InputFolderDialog::InputFolder(
    QWidget* parent, QString& word, const QString& title, const QString& historyName, const QString& folder)
{
    InputFolderDialog dialog(historyName, folder, parent);
    return dialog.run(word, title);
}

InputFolderDialog::InputFolderDialog(const QString& historyName, const QString& folder, QWidget* parent)
    : InputDialog(historyName, folder, parent)
{
    setObjectName(QStringLiteral("inputFolderDialog"));
    setWindowTitle(QStringLiteral("Input Folder Dialog"));
    // The base constructor must have made btnClear by now; here it only gets a new look.
    btnClear->setIcon(QIcon(QStringLiteral(":/icon/folder_explorer.png")));
    btnClear->setToolTip(QString());
    btnClear->setWhatsThis(QString());
}

// An empty line starts the chooser in the parent of m_folder: "C:/app/conf" gives "C:/app". An
// empty answer leaves the line as it was.
void InputFolderDialog::clearButtonClicked()
{
    QString start = line()->text();
    if (start.isEmpty())
        start = QFileInfo(m_folder).path();
    const QString chosen = Prompt::existingFolder(this, QStringLiteral("フォルダを選択してください"), start);
    if (!chosen.isEmpty())
        line()->setText(chosen + QLatin1Char('/'));
}

QString InputFolderDialog::resultText(const QString& lineText) const
{
    QString out = lineText;
    out.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return out;
}

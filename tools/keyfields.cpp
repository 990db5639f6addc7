#include "tools/keyfields.h"

#include "core/settings/settings.h"
#include "core/widgets/prompt.h"
#include "tools/linepresets.h"

#include <QComboBox>
#include <QDialog>
#include <QIntValidator>
#include <QLineEdit>

namespace KeyFields {

void Prepare(QDialog* dialog, QComboBox* names, const QList<QLineEdit*>& fields)
{
    const QFont font = Settings::Instance()->font_inp;
    dialog->setFont(font);
    names->setFont(font);
    if (names->lineEdit())
        names->lineEdit()->setFont(font);
    for (QLineEdit* field : fields) {
        field->setFont(font);
        field->setValidator(new QIntValidator(LinePresets::FieldMin, LinePresets::FieldMax, field));
    }
    dialog->setWindowFlags(dialog->windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

int Number(const QLineEdit* field)
{
    return field->text().trimmed().toInt();
}

bool Check(QDialog* dialog, const QList<QLineEdit*>& fields)
{
    for (QLineEdit* field : fields) {
        bool ok = false;
        const int value = field->text().trimmed().toInt(&ok);
        if (field->text().trimmed().isEmpty() || (ok && LinePresets::Fits(value)))
            continue;
        Prompt::warning(dialog, dialog->windowTitle(),
            QStringLiteral("開始位置と長さは %1 から %2 までの整数で入力してください。")
                .arg(LinePresets::FieldMin)
                .arg(LinePresets::FieldMax));
        field->setFocus();
        field->selectAll();
        return false;
    }
    return true;
}

void Show(const QList<QLineEdit*>& fields, const Keys& keys)
{
    for (int i = 0; i < int(keys.size()) && 2 * i + 1 < fields.size(); ++i) {
        fields.at(2 * i)->setText(QString::number(keys[i].start));
        fields.at(2 * i + 1)->setText(QString::number(keys[i].length));
    }
}

Keys Read(const QList<QLineEdit*>& fields)
{
    Keys keys;
    for (int i = 0; i < int(keys.size()) && 2 * i + 1 < fields.size(); ++i)
        keys[i] = {Number(fields.at(2 * i)), Number(fields.at(2 * i + 1))};
    return keys;
}

}  // namespace KeyFields

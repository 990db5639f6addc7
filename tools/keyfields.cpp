#include "tools/keyfields.h"

#include "core/settings/settings.h"
#include "core/widgets/prompt.h"
#include "tools/linepresets.h"

#include <QComboBox>
#include <QDialog>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>

namespace KeyFields {

namespace {

// Return in the name box runs the dialog's command at once. A name the
// user has begun to type is completed from the presets in place (the rest
// selected), and the box would take the first Return to accept that
// completion: with the selection dropped first, the completed name stays
// and the Return reaches the dialog's OK.
class ReturnRunsTheCommand : public QObject
{
public:
    ReturnRunsTheCommand(QComboBox* names) : QObject(names), m_names(names) {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            QLineEdit* line = m_names->lineEdit();
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && line && line->hasSelectedText())
                line->deselect();
        }
        return false;
    }

private:
    QComboBox* m_names;
};

}  // namespace

void Prepare(QDialog* dialog, QComboBox* names, const QList<QLineEdit*>& fields)
{
    const QFont font = Settings::Instance()->font_inp;
    dialog->setFont(font);
    names->setFont(font);
    if (names->lineEdit())
        names->lineEdit()->setFont(font);
    auto* returnFilter = new ReturnRunsTheCommand(names);
    names->installEventFilter(returnFilter);
    if (names->lineEdit())
        names->lineEdit()->installEventFilter(returnFilter);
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

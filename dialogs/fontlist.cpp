#include "dialogs/fontlist.h"

#include "core/editor/fixedpitchfont.h"

#include <QFontComboBox>
#include <QFontDatabase>
#include <QHash>
#include <QSignalBlocker>
#include <QStandardItemModel>

namespace FontList {

namespace {

// The list of a box as FontList keeps it. The font combo box refills only
// a string list model of its own, so a model of another kind stays as it
// is filled here.
QStandardItemModel* ownList(QFontComboBox* box)
{
    auto* model = qobject_cast<QStandardItemModel*>(box->model());
    if (!model) {
        model = new QStandardItemModel(box);
        box->setModel(model);
    }
    return model;
}

}  // namespace

bool isMonospaced(const QString& family)
{
    // Measuring loads the font: every family is measured once.
    static QHash<QString, bool> measured;
    const auto known = measured.constFind(family);
    if (known != measured.cend())
        return *known;
    const bool fixed = fontIsFixedPitch(QFont(family));
    measured.insert(family, fixed);
    return fixed;
}

QStringList families(bool monospacedOnly)
{
    const QFontDatabase database;
    QStringList listed;
    for (const QString& family : database.families()) {
        if (database.isPrivateFamily(family))
            continue;
        if (!monospacedOnly || database.isFixedPitch(family) || isMonospaced(family))
            listed.append(family);
    }
    return listed;
}

void setMonospacedOnly(QFontComboBox* box, bool monospacedOnly)
{
    const QString shown = box->currentText();
    const QSignalBlocker block(box);
    QStandardItemModel* list = ownList(box);
    list->clear();
    for (const QString& family : families(monospacedOnly))
        list->appendRow(new QStandardItem(family));
    box->setFontFilters(monospacedOnly ? QFontComboBox::MonospacedFonts : QFontComboBox::AllFonts);
    showFamily(box, shown);
}

void showFamily(QFontComboBox* box, const QString& family)
{
    const QSignalBlocker block(box);
    const int row = box->findText(family, Qt::MatchFixedString);
    if (row >= 0) {
        box->setCurrentIndex(row);
        return;
    }
    box->setCurrentIndex(-1);
    box->setEditText(family);
}

}  // namespace FontList

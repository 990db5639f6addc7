#include "dialogs/fontlist.h"

#include <QFontComboBox>
#include <QSignalBlocker>

namespace FontList {

bool setMonospacedOnly(QFontComboBox* box, bool monospacedOnly)
{
    const QString before = box->currentText();
    const QFont current = box->currentFont();
    {
        const QSignalBlocker block(box);
        box->clear();
        box->setFontFilters(monospacedOnly ? QFontComboBox::MonospacedFonts : QFontComboBox::AllFonts);
        box->setCurrentFont(current);
    }
    return box->currentText() != before;
}

}  // namespace FontList

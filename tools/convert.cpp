/*
 * Holds the editor pointer for Editor() and hands parent to QObject.
 */
#include "tools/convert.h"

Convert::Convert(TextEdit* edit, QObject* parent) : QObject(parent), m_edit(edit)
{
}

void Convert::ConvertSelection(int type)
{
    Q_UNUSED(type);
}

#include "compare/comparewindowframe.h"

#include "compare/comparesettings.h"
#include "compare/comparewidget.h"
#include "core/widgets/iniwritenotice.h"

namespace CompareWindowFrame {

bool close(QWidget* window, CompareWidget* widget)
{
    // A close before the widget exists (right after the start) has nothing
    // to ask.
    if (widget && !widget->StoreOptionsAndAskSave())
        return false;
    // The help windows are windows of their own: they go with this one.
    if (widget)
        widget->CloseHelp();
    CompareSettings* s = CompareSettings::Instance();
    s->mekkelsize = window->size();
    IniWriteNotice::show(window, QStringLiteral("mekkel"), s->SaveAtClose());
    return true;
}

}  // namespace CompareWindowFrame

#include "app/resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE names a function in the global namespace, so it cannot
// be called from inside a namespace.
static void registerBundle()
{
    Q_INIT_RESOURCE(tavrin);
}

void initTavrinResources()
{
    static const bool done = (registerBundle(), true);
    Q_UNUSED(done);
}

/*
 * Sets SIGXFSZ to ignored for the whole process; programs it starts inherit that.
 */
#include "platform/filesizelimit.h"

#include <csignal>

namespace Platform {

void ignoreFileSizeSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace Platform

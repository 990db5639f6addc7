#pragma once

// The find core lives with the text core, which the highlight and the grep
// engine share.
#include "core/text/findpattern.h"

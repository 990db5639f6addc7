#pragma once

// The keyword matching of the editor is the find core's.
#include "core/text/findpattern.h"

#pragma once
// Umbrella header of JXCore: declares every exported class, function and global.
// Hosts include <JXCore/JXCore.h> and link JXCore::JXCore.

#include "jxcore_export.h"

// Platform layer
#include "Ticks.h"

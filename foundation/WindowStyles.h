#pragma once
// The window-style bits of native windows, which the frameless windows set.
#include <cstdint>

#include "PlatformTypes.h"
#include "jxcore_export.h"

// Window-style bits, kept in a record per window: new = (old & ~remove) | add. False when that
// changes nothing. The bits have no effect on this windowing system; flags are accepted and
// ignored (there is no frame to refresh).
JXCORE_EXPORT bool JXModifyStyle(HWND window, uint32_t remove, uint32_t add, uint32_t flags);
JXCORE_EXPORT bool JXModifyStyleEx(HWND window, uint32_t remove, uint32_t add, uint32_t flags);

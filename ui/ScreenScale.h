#pragma once
// The scale between the screen's device pixels and Qt's pixels.
#include "jxcore_export.h"

// Device pixels per Qt pixel of the primary screen; 1.0 before a QGuiApplication exists.
JXCORE_EXPORT float GetQTScale();

#pragma once
// The About box of the products.
#include <QString>

#include "jxcore_export.h"

class QWidget;

// Runs the About box with the host's version once and destroys it.
JXCORE_EXPORT void ShowDlgVXAbout(const QString& version, QWidget* parent = nullptr);

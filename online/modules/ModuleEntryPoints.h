#pragma once
// What a host needs of the add-on modules without knowing the module dialog: run the dialog
// for one module, and ask where an installed module lies. GUI thread only. A module name is a
// record's Name in the module list, compared exactly (letter case included).
#include <QString>

#include "jxcore_export.h"

// Runs the module dialog for the module (modal, no parent): it downloads and installs the
// module by itself and closes after a successful install. True when the module is installed
// when the dialog has ended.
JXCORE_EXPORT bool ShowDownloadJXModDlg(const QString& name);
// The installed module's folder (forward slashes, no trailing separator), or a null string when
// it is not listed, not installed, incomplete, or the list cannot be read. The local list is
// used, else the built-in one; the dialog's listing tests do not apply.
JXCORE_EXPORT QString GetInstalledJXModPath(const QString& name);
// The same; when the module is not installed it offers the download and, on Yes, runs the
// dialog as ShowDownloadJXModDlg does.
JXCORE_EXPORT QString QueryInstalledJXModPath(const QString& name);

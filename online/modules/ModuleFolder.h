#pragma once
// Where add-on modules live on this machine, and where the module server is.
//
// The module folder is "JXMod" beside the library's temporary folder ($XDG_DATA_HOME/JXMod,
// mode 0700). It holds the module list "JXMod.json", the icon archive "Icon.zip", the icons
// "Icon/", the download work folders "Download/HTTP/" and "Download/BT/", and one folder per
// installed module with its "Mod.ini".
//
// The module server's three addresses are settings with no built-in value, kept in the
// registry under the host's key (CCfg, theCfg) in the section "JXMod":
//   ListURL   the module list, for example http://modules.example/JXMod/JXMod.json
//   IconURL   the icon archive, for example http://modules.example/JXMod/Icon.zip
//   QueryURL  the module query root, ending in "/": the query is QueryURL + "JXMod?n=" + name
#include <QString>

#include "jxcore_export.h"

// The module folder (forward slashes, no trailing separator); created when missing.
JXCORE_EXPORT QString GetJXModPath();
// The local file of a picture named in the module list: a path without ":" lies below the
// module folder; a path with ":" (a compiled-in ":/res/..." picture) is used unchanged. Null for
// an empty path, and for one that would leave the module folder ("..", an absolute path).
JXCORE_EXPORT QString JSonURLToJXModPath(const QString& path);
// Whether every ";"-separated entry of list (the first 1,023 characters, one trailing ";"
// dropped) exists below folder as a file or folder. An empty list gives true, an empty entry
// names the folder itself; an entry that would leave the folder counts as missing.
JXCORE_EXPORT bool TestFileListExist(const QString& folder, const QString& list);

// Stores the three addresses (registry values JXMod\ListURL, JXMod\IconURL, JXMod\QueryURL).
JXCORE_EXPORT void SetJXModServer(const QString& listUrl, const QString& iconUrl,
                                  const QString& queryRoot);
JXCORE_EXPORT QString GetJXModListURL();
JXCORE_EXPORT QString GetJXModIconURL();
JXCORE_EXPORT QString GetJXModQueryRoot();

#pragma once
// The library's own messages go to Qt's message output through logging categories, so that a
// host chooses what it sees. Warnings are on; the debug texts (the supported formats while the
// library loads, the file-type lists at Init) are off unless the host's rules ask for them
// (QT_LOGGING_RULES="jxcore.core.debug=true"), so a host prints nothing of ours before main.
#include <QLoggingCategory>

// "jxcore.core": the core object, the languages and the file-type lists.
Q_DECLARE_LOGGING_CATEGORY(lcJXCore)

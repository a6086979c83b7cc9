#pragma once
// The library's own messages go to Qt's message output through logging categories, so that a
// host can choose what it sees (QT_LOGGING_RULES="jxcore.*.debug=false" keeps the warnings
// only). Every level is on by default: the texts the library has always printed there
// ("Supported formats:", the file-type lists) still appear.
#include <QLoggingCategory>

// "jxcore.core": the core object, the languages and the file-type lists.
Q_DECLARE_LOGGING_CATEGORY(lcJXCore)

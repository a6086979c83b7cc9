#include "Logging.h"

Q_LOGGING_CATEGORY(lcJXCore, "jxcore.core", QtInfoMsg)

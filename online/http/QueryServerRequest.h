#pragma once
// One synchronous HTTP GET for a short text answer.
#include <QString>

#include "jxcore_export.h"

// GETs address and waits in a local event loop on the calling thread for at most timeLimitMs
// milliseconds. Returns the answer decoded as UTF-8, trimmed. A time-out, a failure, an HTTP
// error status or an answer longer than kQueryAnswerLimit bytes gives an empty text and, when
// errorText is given, the reason in it as plain text.
JXCORE_EXPORT QString QueryServerRequest(const QString& address, int timeLimitMs,
                                         QString* errorText = nullptr);

constexpr int kQueryAnswerLimit = 64 * 1024;

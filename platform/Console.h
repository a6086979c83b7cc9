#pragma once
// The process's console: standard output.
#include <cstddef>

#include "jxcore_export.h"

namespace jxplatform {

// True when standard output is an open descriptor.
JXCORE_EXPORT bool ConsoleOutputValid();

// Writes all of data to standard output (retrying short writes); false when it could not.
JXCORE_EXPORT bool WriteConsoleOutput(const char* data, std::size_t size);

}  // namespace jxplatform

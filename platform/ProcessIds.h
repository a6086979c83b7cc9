#pragma once
// Ids of the running process and of the calling thread, as the system numbers them.
#include <cstdint>

namespace jxplatform {

uint32_t CurrentProcessId();
// The kernel's id of the calling thread (unique among the live threads of the system).
uint32_t CurrentThreadId();

}  // namespace jxplatform

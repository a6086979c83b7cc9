#pragma once
// Millisecond tick counter: the platform's counterpart of a system tick count.
#include <cstdint>

namespace jxplatform {

// Milliseconds since an arbitrary fixed point (system start-up on this platform),
// truncated to 32 bits, so it wraps after about 49.7 days like the counter it replaces.
uint32_t TickCount32();

// The same clock at full width.
uint64_t TickCount64();

}  // namespace jxplatform

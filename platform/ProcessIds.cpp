#include "ProcessIds.h"

#include <sys/syscall.h>
#include <unistd.h>

namespace jxplatform {

uint32_t CurrentProcessId() { return static_cast<uint32_t>(::getpid()); }

uint32_t CurrentThreadId() { return static_cast<uint32_t>(::syscall(SYS_gettid)); }

}  // namespace jxplatform

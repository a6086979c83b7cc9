#include "Console.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace jxplatform {

bool ConsoleOutputValid() { return fcntl(STDOUT_FILENO, F_GETFD) != -1; }

bool WriteConsoleOutput(const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(STDOUT_FILENO, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace jxplatform

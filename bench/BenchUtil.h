#pragma once
// What the bench programs share: one side of one row per invocation, an in-process figure
// printed as "JXBENCH <name>=<value>" for bench/run.py, and a digest of what was produced.
#include <QByteArray>
#include <QCryptographicHash>

#include <stdio.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace jxbench {

inline double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// CPU seconds of the calling thread: unlike the wall clock, it does not count the time the
// thread waits while other work on a busy machine has the processor.
inline double ThreadCpu() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

struct Timing {
  double seconds;     // wall clock, median of the runs
  double cpuSeconds;  // the thread's CPU time, median of the runs
  Timing operator/(double n) const { return {seconds / n, cpuSeconds / n}; }
};

// Runs op at least minRuns times and for at least minSeconds; the medians of one run. Short
// operations are timed often enough that one slow run does not decide. setup, when given,
// runs before every run of op, untimed.
inline Timing Measure(const std::function<void()>& op, int minRuns = 5, double minSeconds = 0.3,
                      const std::function<void()>& setup = nullptr) {
  std::vector<double> wall, cpu;
  const double start = Now();
  while (static_cast<int>(wall.size()) < minRuns || Now() - start < minSeconds) {
    if (setup) setup();
    const double t = Now(), c = ThreadCpu();
    op();
    cpu.push_back(ThreadCpu() - c);
    wall.push_back(Now() - t);
    if (wall.size() >= 10000) break;
  }
  std::sort(wall.begin(), wall.end());
  std::sort(cpu.begin(), cpu.end());
  return {wall[wall.size() / 2], cpu[cpu.size() / 2]};
}

inline void Figure(const char* name, double value) {
  std::printf("JXBENCH %s=%.9g\n", name, value);
}

// "JXBENCH seconds=" (wall clock) and "JXBENCH cpu_seconds=" (the thread's CPU time).
inline void Figures(const Timing& t) {
  Figure("seconds", t.seconds);
  Figure("cpu_seconds", t.cpuSeconds);
}

// Writes a binary PPM (P6) of width x height; row(y, rgb) fills the R, G, B bytes of row y
// (y = 0 is the top). Every picture row of bench/run.py is checked from such a file, and every
// program writes it the same way. False when the file cannot be written.
inline bool WritePpm(const char* path, int width, int height,
                     const std::function<void(int, unsigned char*)>& row) {
  FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  std::fprintf(f, "P6\n%d %d\n255\n", width, height);
  std::vector<unsigned char> line(size_t(width) * 3);
  bool ok = true;
  for (int y = 0; y < height && ok; ++y) {
    row(y, line.data());
    ok = std::fwrite(line.data(), 1, line.size(), f) == line.size();
  }
  return std::fclose(f) == 0 && ok;
}

// The digest line that bench/run.py compares between the two sides of a row.
inline void Digest(const QByteArray& bytes) {
  std::printf("digest=%s\n",
              QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().constData());
}

}  // namespace jxbench

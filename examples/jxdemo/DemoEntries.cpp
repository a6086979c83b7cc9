#include "DemoEntries.h"

namespace {
std::vector<DemoEntry>& Registry() {
  static std::vector<DemoEntry> entries;
  return entries;
}
std::vector<DemoOption>& Options() {
  static std::vector<DemoOption> options;
  return options;
}
}  // namespace

bool AddDemoEntry(DemoEntry entry) {
  Registry().push_back(std::move(entry));
  return true;
}

const std::vector<DemoEntry>& DemoEntries() { return Registry(); }

bool AddDemoOption(DemoOption option) {
  Options().push_back(std::move(option));
  return true;
}

const std::vector<DemoOption>& DemoOptions() { return Options(); }

#pragma once
// Pages and dialogs of the demo host that live in files of their own: each file registers its
// entries while the program loads, and the main window adds one button per entry, grouped by
// the entry's group and in registration order within a file.
//   static const bool registered = AddDemoEntry({"picture", "curve", "Tone curve",
//                                               [](DemoWindow& w) { ... }});
// An entry that shows a page of widgets opens it in a non-modal ZWDialog owned by the
// window (DemoWindow::KeepOpen), so that --screenshot finds and draws it.
#include <QString>
#include <functional>
#include <vector>

class DemoWindow;

struct DemoEntry {
  QString group;  // buttons are ordered by group, then by registration order
  QString name;   // what --open takes
  QString label;  // the button's text
  std::function<void(DemoWindow&)> open;
};

// A command-line option of a demo file ("--print-pdf FILE", "--module-server URL"). apply runs
// once the main window exists and before --open; it returns an exit code to quit with at once,
// or -1 to go on.
struct DemoOption {
  QString name;
  QString description;
  QString valueName;  // empty for a switch
  std::function<int(DemoWindow&, const QString& value)> apply;
};

bool AddDemoEntry(DemoEntry entry);
const std::vector<DemoEntry>& DemoEntries();
bool AddDemoOption(DemoOption option);
const std::vector<DemoOption>& DemoOptions();

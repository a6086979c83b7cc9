// Demo of the version check and the update dialog. "update" checks a version file, the one that
// --update-server names (for example http://127.0.0.1/update/Version.ini of the test servers)
// or the sample update/Version.ini beside the program, and opens the dialog on the answer.
#include <QEvent>
#include <QObject>
#include <string>

#include <JXCore/JXCore.h>

#include "DemoEntries.h"
#include "DemoWindow.h"

namespace {

struct UpdateDemo {
  std::string root;
  std::string file = "update/Version.ini";
  bool local = true;  // read the sample beside the program
  ST_JXQueryConfig config{};
  CJXQuery query;
  bool started = false;
};

UpdateDemo& Demo() {
  static UpdateDemo demo;
  return demo;
}

// The check's answer reaches the main window as an event: open the dialog, or say it failed.
class CheckEvents : public QObject {
 public:
  explicit CheckEvents(DemoWindow* window) : QObject(window), m_Window(window) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == JXQUERY_EVENT_VERSION_READ) {
      Demo().query.ShowUpdateDialog(HWND());
      return true;
    }
    if (event->type() == JXQUERY_EVENT_CHECK_FAILED) {
      m_Window->SetResult(QStringLiteral("The version check failed"));
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  DemoWindow* m_Window;
};

void CheckForUpdate(DemoWindow& window) {
  UpdateDemo& demo = Demo();
  if (!demo.started) {
    demo.config = ST_JXQueryConfig{L"Veltrabox",
                                   L"5.4.0",
                                   demo.root.c_str(),
                                   demo.file.c_str(),
                                   demo.file.c_str(),
                                   L"JXCoreDemo\\Veltrabox",
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   24,
                                   nullptr,
                                   L"https://www.jaxtorin.example/",
                                   L"https://www.jaxtorin.example/download"};
    demo.query.Init(&demo.config);
    demo.query.m_bUseLocalFile = demo.local;
    demo.query.SetMainWnd(HWND(window.winId()));
    demo.query.LoadSetting();
    window.installEventFilter(new CheckEvents(&window));
    demo.started = true;
  }
  demo.query.UserQueryLatestVersion();
}

const bool registered =
    AddDemoEntry({"online", "update", "Update dialog", CheckForUpdate}) &&
    AddDemoOption({"update-server", "Check the version file at URL (plain HTTP) for \"update\".",
                   "URL", [](DemoWindow&, const QString& url) {
                     const int cut = url.lastIndexOf('/');
                     Demo().root = url.left(cut + 1).toStdString();
                     Demo().file = url.mid(cut + 1).toStdString();
                     Demo().local = false;
                     return -1;
                   }});

}  // namespace

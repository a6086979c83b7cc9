#pragma once
// The demo host's main window: one button per window or dialog, a language and a skin
// switch, and a line that shows what the last dialog returned.
#include <QString>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <thread>

#include <JXCore/JXCore.h>

#include <JXCore/CJXCore.h>
#include <JXCore/CQtSkin.h>

class QLabel;
class QComboBox;

class DemoWindow : public ZWMainWindow {
  Q_OBJECT

 public:
  DemoWindow();
  ~DemoWindow() override;

  // Names accepted by --open, in button order.
  QStringList Names() const { return m_order; }
  // Opens one window or dialog by name; false for an unknown name.
  bool Open(const QString& name);
  void SetResult(const QString& text);
  // Keeps a non-modal window (a page of widgets) open and owned until the next one.
  void KeepOpen(std::unique_ptr<QWidget> window);

 private:
  void Add(const QString& name, const QString& label, std::function<void()> action);
  void StartWaiting();
  void StopWorker();
  void ApplySkin(int skin);

  QStringList m_order;
  std::map<QString, std::function<void()>> m_actions;
  std::map<QString, QString> m_labels;  // button texts
  QLabel* m_result = nullptr;
  QComboBox* m_skin = nullptr;
  std::unique_ptr<QDlgWaiting> m_waiting;
  std::unique_ptr<QDlgMsgList> m_msgList;
  std::unique_ptr<QDlgAddFolder> m_addFolder;
  std::unique_ptr<QDlgFSWatch> m_watch;
  std::unique_ptr<QWidget> m_page;
  std::thread m_worker;
  std::atomic<bool> m_stop{false};
  QJX_GF_IMPORT_RULE m_rule;
};

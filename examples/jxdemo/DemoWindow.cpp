#include "DemoWindow.h"

#include <algorithm>

#include "DemoEntries.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <chrono>

DemoWindow::DemoWindow() {
  auto* central = new QWidget;
  setCentralWidget(central);
  auto* grid = new QGridLayout;
  m_rule = DefaultImportRuleOption;

  Add("msgerror", "Error box",
      [] { ShowMsgError(QStringLiteral("Something went wrong."), QStringLiteral("Error")); });
  Add("msgok", "Information box",
      [] { ShowMsgOK(QStringLiteral("All files were saved."), QStringLiteral("Information")); });
  Add("retry", "Retry or cancel", [this] {
    SetResult(ShowMsgRetryCancel(QStringLiteral("The device is busy."), QStringLiteral("Question"))
                  ? "Retry"
                  : "Cancel");
  });
  Add("yesno", "Yes or no", [this] {
    SetResult(ShowMsgYesNo(QStringLiteral("Remove the selected files?"), QStringLiteral("Question"))
                  ? "Yes"
                  : "No");
  });
  Add("format", "Formatted error", [] {
    ShowFormatMsgError(QStringLiteral("Error"), L"Cannot open %s (code %d)", L"photo.jpg", 5);
  });
  Add("failsave", "Failed save",
      [] { ShowFailtoSaveFile(QStringLiteral("/no/such/folder/out.txt")); });
  Add("copymsg", "Copyable message", [] {
    ShowDlgCopyMsg(L"GET /JXMod?n=Demo failed: connection refused", L"The server answered:",
                   nullptr, nullptr);
  });
  Add("input", "Input text", [this] {
    TString<wchar_t, 8> text(L"Holiday");
    bool all = false;
    if (ShowDlgGetInputText(text, L"Album name", L"New album", &all))
      SetResult(QString::fromWCharArray(text.c_str()) + (all ? " (all)" : ""));
    else
      SetResult("cancelled");
  });
  Add("rename", "Rename", [this] {
    const QString name = ShowDlgRename(QStringLiteral("IMG_0001.jpg"));
    SetResult(name.isEmpty() ? QStringLiteral("unchanged") : name);
  });
  Add("select", "Select item", [this] {
    TList<TString<wchar_t, 8>> items;
    items.AddTail(L"JPEG");
    items.AddTail(L"PNG");
    items.AddTail(L"WebP");
    TString<wchar_t, 8> selected(L"PNG");
    const int i =
        ShowDlgSelectItem(items, selected, L"Output format", HWND(winId()), "Download32.png");
    SetResult(QStringLiteral("%1 %2").arg(i).arg(QString::fromWCharArray(selected.c_str())));
  });
  Add("waiting", "Waiting dialog", [this] { StartWaiting(); });
  Add("msglist", "Message list", [this] {
    m_msgList = std::make_unique<QDlgMsgList>();
    m_msgList->Show(QStringLiteral("Import"));
    m_msgList->EnableClose(false);
    for (int i = 1; i <= 5; ++i)
      m_msgList->ShowMessage(QStringLiteral("Copied IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0')));
    m_msgList->ShowMessage(QStringLiteral("<b>not bold</b>"));
    m_msgList->EnableClose(true);
  });
  Add("addfolder", "Add folder", [this] {
    m_addFolder = std::make_unique<QDlgAddFolder>();
    m_addFolder->Link(L"*.jpg;*.png", nullptr);
    if (m_addFolder->exec() == QDialog::Accepted)
      SetResult(m_addFolder->m_Folder + (m_addFolder->m_bEntireTree ? " (tree)" : ""));
  });
  Add("daterange", "Date range", [this] {
    QDate start = QDate::currentDate().addDays(-7), end = QDate::currentDate();
    if (SelectDate(start, end))
      SetResult(start.toString(Qt::ISODate) + " - " + end.toString(Qt::ISODate));
  });
  Add("about", "About", [] { ShowDlgVXAbout(QStringLiteral("5.4.0")); });
  Add("fswatch", "Watch list", [this] {
    m_watch = std::make_unique<QDlgFSWatch>();
    m_watch->exec();
  });
  Add("language", "Language", [this] {
    SetResult(gJXCore.ShowLangList(L"support@jaxtorin.example", HWND(winId())) ? "language changed"
                                                                               : "language kept");
  });
  Add("importrule", "Import rule", [this] {
    const bool ok = gJXCore.ShowDlgImportRule(&m_rule, HWND(winId()));
    SetResult(ok ? QStringLiteral("rule applied, small files < %1 KB").arg(m_rule.SmallFileSizeK)
                 : "rule kept");
  });

  // Entries of the other demo files, grouped.
  std::vector<const DemoEntry*> entries;
  for (const DemoEntry& e : DemoEntries()) entries.push_back(&e);
  std::stable_sort(entries.begin(), entries.end(),
                   [](const DemoEntry* a, const DemoEntry* b) { return a->group < b->group; });
  for (const DemoEntry* e : entries) {
    auto open = e->open;
    Add(e->name, e->label, [this, open] { open(*this); });
  }

  int i = 0;
  for (const QString& name : m_order) {
    auto* b = new QPushButton;
    b->setObjectName(QStringLiteral("open_") + name);
    b->setText(m_labels[name]);
    connect(b, &QPushButton::clicked, this, [this, name] { Open(name); });
    grid->addWidget(b, i / 3, i % 3);
    ++i;
  }
  const int row = (i + 2) / 3;
  m_skin = new QComboBox;
  for (int s = 0; s <= 6; ++s) m_skin->addItem(QStringLiteral("Skin %1").arg(s), s);
  m_skin->setObjectName(QStringLiteral("skin"));
  m_skin->setCurrentIndex(qBound(0, gQtSkin.GetCurSkin(), 6));
  grid->addWidget(new QLabel(QStringLiteral("Skin")), row, 0);
  grid->addWidget(m_skin, row, 1);
  m_result = new QLabel;
  m_result->setTextFormat(Qt::PlainText);
  m_result->setObjectName(QStringLiteral("result"));
  grid->addWidget(m_result, row + 1, 0, 1, 3);
  grid->setRowStretch(row + 2, 1);
  setLayout(grid);
  connect(m_skin, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          [this](int index) { ApplySkin(m_skin->itemData(index).toInt()); });
}

DemoWindow::~DemoWindow() {
  StopWorker();
  m_page.reset();
}

void DemoWindow::Add(const QString& name, const QString& label, std::function<void()> action) {
  m_order << name;
  m_actions[name] = std::move(action);
  m_labels[name] = label;
}

bool DemoWindow::Open(const QString& name) {
  auto it = m_actions.find(name);
  if (it == m_actions.end()) return false;
  it->second();
  return true;
}

void DemoWindow::SetResult(const QString& text) { m_result->setText(text); }

void DemoWindow::KeepOpen(std::unique_ptr<QWidget> window) {
  m_page = std::move(window);
  if (m_page) m_page->show();
}

void DemoWindow::ApplySkin(int skin) {
  gQtSkin.ChangeSkin(skin);
  // Existing title bars keep their look; the demo's own bar follows the switch.
  TitleBar()->setStyleSheet(gQtSkin.GetStyleSheet());
  const QColor c = gQtSkin.m_WindowColor;
  TitleBar()->setBackgroundColor(c.red(), c.green(), c.blue());
}

void DemoWindow::StopWorker() {
  m_stop = true;
  if (m_worker.joinable()) m_worker.join();
  m_stop = false;
}

void DemoWindow::StartWaiting() {
  StopWorker();
  m_waiting = std::make_unique<QDlgWaiting>();
  QDlgWaiting* dlg = m_waiting.get();
  connect(dlg, &QDialog::finished, this, [this, dlg](int result) {
    SetResult(result == QDialog::Accepted ? QStringLiteral("work finished")
                                          : (dlg->m_bCancelled ? QStringLiteral("work cancelled")
                                                               : QStringLiteral("work ended")));
  });
  dlg->Show();
  // The work runs on a thread of its own and talks to the dialog only through signals.
  m_worker = std::thread([this, dlg] {
    for (int step = 1; step <= 30 && !m_stop && !dlg->m_bCancelled; ++step) {
      emit dlg->setMsg(QStringLiteral("Reading file %1 of 30").arg(step));
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!m_stop) QMetaObject::invokeMethod(dlg, "on_Finish", Qt::QueuedConnection);
  });
}

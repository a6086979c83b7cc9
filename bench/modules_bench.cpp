// The module dialog's list load against a bare table load of the same JSON.
//   jxbench_modules make DATA N   writes DATA/JXMod/JXMod.json (N records with icons) and the
//                                 icons in DATA/JXMod/Icon
//   jxbench_modules ours DATA     the dialog reads, parses, filters and fills its table
//   jxbench_modules bare DATA     QJsonDocument into a QStandardItemModel behind a QTableView
//   jxbench_modules cycles URL N  N cycles of installing the module "Demo" from the module
//                                 server at URL (modules_peer.py) through ShowDownloadJXModDlg
//                                 and removing it with the dialog's Remove; prints the
//                                 process's resident size and heap after chosen cycles (on
//                                 stderr) and their growth over the second half
//   jxbench_modules barecycles N  as many plain dialogs with the same buttons and style sheet
// Run with XDG_DATA_HOME=DATA. Both print the time of their second, warm load as
// "JXBENCH seconds=..." and "rows=N names=SHA" of the names in table order.
#include <QApplication>
#include <QCryptographicHash>
#include <QDialog>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <cstdio>
#include <functional>
#include <cstring>
#include <malloc.h>
#include <unistd.h>

#include <JXCore/JXCore.h>

namespace {

QString ListPath(const QString& data) { return data + "/JXMod/JXMod.json"; }

int Make(const QString& data, int count) {
  const QString icons = data + "/JXMod/Icon";
  QDir().mkpath(icons);
  for (int i = 0; i <= 100; ++i) {
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(QColor::fromHsv(i * 3 % 360, 200, 220));
    QPainter p(&image);
    p.drawEllipse(8, 8, 48, 48);
    p.end();
    image.save(icons + (i == 100 ? QString("/tag.png") : QString("/m%1.png").arg(i)));
  }
  QJsonArray modules;
  for (int i = 0; i < count; ++i) {
    QJsonObject r{{"Name", QString("Module%1").arg(i, 4, 10, QChar('0'))},
                  {"AppName", "*Veltrabox*;*Glimmora*"},
                  {"Version", QString("1.%1.0").arg(i % 7)},
                  {"ReqVer", "1.0"},
                  {"IconURL", QString("Icon/m%1.png").arg(i % 100)},
                  {"Descr", QString("Description of module %1, one line of ordinary text.").arg(i)},
                  {"Type", i % 3 ? "Free" : "Platinum"},
                  {"Size", QString("%1M").arg(i % 900 + 1)},
                  {"FileCheckList", "bin/module.dat;data/module.ini"}};
    if (i % 10 == 0) r.insert("TagIcon", "Icon/tag.png");
    modules.append(r);
  }
  QJsonObject root{{"LastUpdate", "2024-03-01"}, {"Modules", modules}};
  QFile f(ListPath(data));
  if (!f.open(QIODevice::WriteOnly)) return 1;
  f.write(QJsonDocument(root).toJson());
  return 0;
}

void Report(double seconds, const QStringList& names) {
  std::printf("JXBENCH seconds=%.6f\n", seconds);
  std::printf("rows=%d names=%s\n", static_cast<int>(names.size()),
              QCryptographicHash::hash(names.join('\n').toUtf8(), QCryptographicHash::Sha256)
                  .toHex()
                  .constData());
}

bool WaitRows(QTableWidget* table, int rows) {
  QElapsedTimer t;
  t.start();
  while (table->rowCount() != rows && t.elapsed() < 60000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  return table->rowCount() == rows;
}

int Ours(const QString& data) {
  gJXCore.Init(L"Jaxtorin\\Veltrabox", L"5.4.0");
  // Fresh list and icons: nothing is fetched.
  QFile list(ListPath(data));
  if (!list.open(QIODevice::ReadWrite)) return 1;
  list.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime);
  list.close();
  if (!list.open(QIODevice::ReadOnly)) return 1;
  const int count =
      QJsonDocument::fromJson(list.readAll()).object().value("Modules").toArray().size();
  QDlgJXModDL dlg{QString()};
  auto* table = dlg.findChild<QTableWidget*>("tableWidget");
  if (!WaitRows(table, count)) return 2;  // the list thread's load

  QElapsedTimer clock;
  clock.start();
  dlg.UpdateModulesList(false);
  if (!WaitRows(table, count)) return 2;
  const double seconds = clock.nsecsElapsed() / 1e9;
  QStringList names;
  for (int r = 0; r < table->rowCount(); ++r) names << table->item(r, 1)->text();
  Report(seconds, names);
  return 0;
}

void BareFill(const QString& data, QStandardItemModel& model) {
  model.clear();
  model.setHorizontalHeaderLabels({"Modules", "Name", "State", "Version", "Size", "Description"});
  QFile f(ListPath(data));
  f.open(QIODevice::ReadOnly);
  const QJsonDocument doc = QJsonDocument::fromJson(f.readAll());
  const QString folder = data + "/JXMod/";
  for (const QJsonValue& v : doc.object().value("Modules").toArray()) {
    const QJsonObject r = v.toObject();
    QList<QStandardItem*> row;
    row << new QStandardItem(QIcon(folder + r.value("IconURL").toString()), QString());
    row << new QStandardItem(r.value("Name").toString());
    row << new QStandardItem(r.value("Type").toString());
    row << new QStandardItem("->" + r.value("Version").toString());
    row << new QStandardItem(r.value("Size").toString());
    row << new QStandardItem(r.value("Descr").toString());
    model.appendRow(row);
  }
}

int Bare(const QString& data) {
  QTableView view;
  QStandardItemModel model;
  view.setModel(&model);
  BareFill(data, model);  // warm, as the dialog's first load is
  QElapsedTimer clock;
  clock.start();
  BareFill(data, model);
  const double seconds = clock.nsecsElapsed() / 1e9;
  QStringList names;
  for (int r = 0; r < model.rowCount(); ++r) names << model.item(r, 1)->text();
  Report(seconds, names);
  return 0;
}

long ResidentKb() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long HeapKb() { return static_cast<long>(mallinfo2().uordblks / 1024); }

bool WaitUntil(const std::function<bool()>& done) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  return done();
}

// One install through the entry point and one removal through a dialog of its own.
bool Cycle() {
  if (!ShowDownloadJXModDlg("Demo")) return false;
  if (GetInstalledJXModPath("Demo").isEmpty()) return false;
  QDlgJXModDL dlg{QString()};
  dlg.show();
  auto* table = dlg.findChild<QTableWidget*>("tableWidget");
  auto* remove = dlg.findChild<QPushButton*>("btRemove");
  if (!WaitRows(table, 1)) return false;
  table->setCurrentCell(0, 1);
  if (!WaitUntil([&] { return remove->isEnabled(); })) return false;
  // Yes to the question, OK to the note that follows.
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      QAbstractButton* b = box->button(QMessageBox::Yes);
      if (!b) b = box->button(QMessageBox::Ok);
      if (b) b->click();
    }
  });
  answer.start(5);
  remove->click();
  answer.stop();
  dlg.close();
  return GetInstalledJXModPath("Demo").isEmpty();
}

// Runs cycle() count times; prints the resident size and the heap in use after the first
// cycle and every eighth, and their growth over the second half of the cycles.
int Repeat(int count, const std::function<bool()>& cycle) {
  long rssHalf = 0, heapHalf = 0;
  for (int i = 1; i <= count; ++i) {
    if (!cycle()) {
      std::fprintf(stderr, "cycle %d failed\n", i);
      return 1;
    }
    QCoreApplication::processEvents();
    if (i == count / 2) {
      rssHalf = ResidentKb();
      heapHalf = HeapKb();
    }
    if (i == 1 || i % 8 == 0 || i == count)
      std::fprintf(stderr, "cycle %d rss_kb=%ld heap_kb=%ld\n", i, ResidentKb(), HeapKb());
  }
  std::printf("JXBENCH rss_growth_kb=%ld\n", ResidentKb() - rssHalf);
  std::printf("JXBENCH heap_growth_kb=%ld\n", HeapKb() - heapHalf);
  std::printf("cycles=%d\n", count);
  return 0;
}

int Cycles(const QString& url, int count) {
  gJXCore.Init(L"Jaxtorin\\Veltrabox", L"5.4.0");
  SetJXModServer(url + "/JXMod/JXMod.json", url + "/JXMod/Icon.zip", url + "/");
  QDir().mkpath(GetJXModPath() + "/Icon");  // no icon archive
  return Repeat(count, Cycle);
}

// The same number of dialogs without the library: two plain dialogs a cycle with the module
// dialog's four push buttons under the frameless windows' style sheet, one of them disabled
// and enabled again, as Qt alone keeps them.
int BareCycles(int count) {
  return Repeat(count, [] {
    for (int d = 0; d < 2; ++d) {
      QDialog dlg;
      dlg.setStyleSheet("QPushButton:!enabled{background-color: rgb(150, 150, 150);}");
      auto* layout = new QVBoxLayout(&dlg);
      QList<QPushButton*> buttons;
      for (const char* text : {"OK", "Download", "Remove", "Refresh"}) {
        buttons << new QPushButton(text);
        layout->addWidget(buttons.back());
      }
      dlg.show();
      QCoreApplication::processEvents();
      buttons[2]->setEnabled(false);
      QCoreApplication::processEvents();
      buttons[2]->setEnabled(true);
      QCoreApplication::processEvents();
    }
    return true;
  });
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc == 4 && std::strcmp(argv[1], "make") == 0)
    return Make(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));
  if (argc == 3 && std::strcmp(argv[1], "ours") == 0) return Ours(QString::fromLocal8Bit(argv[2]));
  if (argc == 3 && std::strcmp(argv[1], "bare") == 0) return Bare(QString::fromLocal8Bit(argv[2]));
  if (argc == 4 && std::strcmp(argv[1], "cycles") == 0)
    return Cycles(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));
  if (argc == 3 && std::strcmp(argv[1], "barecycles") == 0) return BareCycles(std::atoi(argv[2]));
  std::fprintf(stderr,
               "usage: jxbench_modules make DATA N | ours DATA | bare DATA | cycles URL N | "
               "barecycles N\n");
  return 2;
}

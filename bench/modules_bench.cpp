// The module dialog's list load against a bare table load of the same JSON.
//   jxbench_modules make DATA N   writes DATA/JXMod/JXMod.json (N records with icons) and the
//                                 icons in DATA/JXMod/Icon
//   jxbench_modules ours DATA     the dialog reads, parses, filters and fills its table
//   jxbench_modules bare DATA     QJsonDocument into a QStandardItemModel behind a QTableView
// Run with XDG_DATA_HOME=DATA. Both print the time of their second, warm load as
// "JXBENCH seconds=..." and "rows=N names=SHA" of the names in table order.
#include <QApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <cstdio>
#include <cstring>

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

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc == 4 && std::strcmp(argv[1], "make") == 0)
    return Make(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));
  if (argc == 3 && std::strcmp(argv[1], "ours") == 0) return Ours(QString::fromLocal8Bit(argv[2]));
  if (argc == 3 && std::strcmp(argv[1], "bare") == 0) return Bare(QString::fromLocal8Bit(argv[2]));
  std::fprintf(stderr, "usage: jxbench_modules make DATA N | ours DATA | bare DATA\n");
  return 2;
}

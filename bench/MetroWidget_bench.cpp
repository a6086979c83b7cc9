// The tile grid with 10,000 tiles against the widget a host would use instead, a QListView in
// icon mode holding the same items with the same icons and grid size.
//   jxbench_MetroWidget grid|listview [TILES]
// Builds the view (not timed), then times one layout and one full paint of a 1280 x 800 view:
//   JXBENCH seconds=<the first layout and paint, icons decoded on the way>
//   JXBENCH warm=<median of 20 more>
// and prints "columns=<tiles in the first row> rows=<rows>" so the two sides can be compared.
#include <QApplication>
#include <QImage>
#include <QListView>
#include <QStandardItemModel>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <functional>
#include <vector>

#include "BenchUtil.h"
#include <JXCore/QJXMetroWidget.h>

namespace {

constexpr int kWidth = 1280, kHeight = 800;
const char* const kIcons[] = {":/res/PNG/128/VX.png",           ":/res/PNG/128/Modules.png",
                              ":/res/Icon/Cfg128.png",          ":/res/Icon/DLArrow64.png",
                              ":/res/Icon/MultiLanguage64.png", ":/res/Icon/Veltrabox64.png"};

QString Name(int i) { return QStringLiteral("Tile number %1").arg(i); }
QString Icon(int i) { return QString::fromLatin1(kIcons[i % 6]); }

// Times the first layout and paint and 20 more, then counts the columns and rows laid out
// (y of each item in order).
int Report(const std::function<void()>& layoutAndPaint, const std::function<int(int)>& itemY,
           int items) {
  const double start = jxbench::Now();
  layoutAndPaint();
  const double cold = jxbench::Now() - start;
  const double warm = jxbench::Measure(layoutAndPaint, 20, 0).seconds;
  int columns = 0, rows = 0, lastY = -1;
  for (int i = 0; i < items; ++i) {
    const int y = itemY(i);
    if (y == itemY(0)) ++columns;
    if (y != lastY) ++rows, lastY = y;
  }
  std::printf("columns=%d rows=%d\n", columns, rows);
  std::printf("JXBENCH seconds=%.6f\nJXBENCH warm=%.6f\n", cold, warm);
  return 0;
}

int RunGrid(int tiles) {
  QJXMetroWidget grid;
  std::vector<QJXMetroTile*> placed;
  for (int i = 0; i < tiles; ++i) placed.push_back(grid.InsertTile(Name(i), Icon(i), 0, QString()));
  grid.resize(kWidth, kHeight);
  QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  return Report(
      [&] {
        grid.Recalclayout();
        grid.render(&image);
      },
      [&](int i) { return placed[i]->m_Rect.y(); }, tiles);
}

int RunListView(int tiles) {
  QStandardItemModel model;
  for (int i = 0; i < tiles; ++i) model.appendRow(new QStandardItem(QIcon(Icon(i)), Name(i)));
  QListView view;
  view.setViewMode(QListView::IconMode);
  view.setMovement(QListView::Static);
  view.setResizeMode(QListView::Adjust);
  view.setUniformItemSizes(true);
  view.setGridSize(QSize(138, 138));
  view.setIconSize(QSize(108, 108));
  view.setWordWrap(true);
  view.setModel(&model);
  view.resize(kWidth, kHeight);
  QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  return Report(
      [&] {
        view.doItemsLayout();
        view.render(&image);
      },
      [&](int i) { return view.visualRect(model.index(i, 0)).y(); }, tiles);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s grid|listview [TILES]\n", argv[0]);
    return 2;
  }
  QApplication app(argc, argv);
  const int tiles = argc > 2 ? std::atoi(argv[2]) : 10000;
  if (std::strcmp(argv[1], "grid") == 0) return RunGrid(tiles);
  if (std::strcmp(argv[1], "listview") == 0) return RunListView(tiles);
  std::fprintf(stderr, "unknown side %s\n", argv[1]);
  return 2;
}

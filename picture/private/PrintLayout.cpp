#include "PrintLayout.h"

#include <algorithm>

#include "LengthUnits.h"

namespace jxpicture {

double DotsPerUnit(int printerDpi, int unit) {
  return unit == UnitInch ? printerDpi : printerDpi / kCmPerInch;
}

QSize PhotoCell(int pixelWidth, int pixelHeight, bool landscape, int printerDpi, double printDpi) {
  if (landscape && pixelHeight > pixelWidth) std::swap(pixelWidth, pixelHeight);
  if (printDpi <= 0) return QSize(0, 0);
  return QSize(static_cast<int>(printerDpi * pixelWidth / printDpi),
               static_cast<int>(printerDpi * pixelHeight / printDpi));
}

QPoint PhotoGrid::CellAt(QPoint origin, int k) const {
  return QPoint(origin.x() + (k % columns) * (cell.width() + gap),
                origin.y() + (k / columns) * (cell.height() + gap));
}

PhotoGrid FitGrid(QSize area, QSize cell, int gap) {
  PhotoGrid grid;
  grid.cell = cell;
  grid.gap = std::max(0, gap);
  const int stepX = cell.width() + grid.gap, stepY = cell.height() + grid.gap;
  grid.columns = stepX > 0 ? std::max(1, (area.width() + grid.gap) / stepX) : 1;
  grid.rows = stepY > 0 ? std::max(0, (area.height() + grid.gap) / stepY) : 0;
  return grid;
}

QPoint CentredOrigin(QSize page, const PhotoGrid& grid, int remaining) {
  const int stepX = grid.cell.width() + grid.gap, stepY = grid.cell.height() + grid.gap;
  const int full = remaining / grid.columns, rest = remaining % grid.columns;
  int x0 = 0, y0 = 0;
  if (full == 0) {
    x0 = (page.width() + grid.gap - rest * stepX) / 2;
    y0 = (page.height() - grid.cell.height()) / 2;
  } else {
    x0 = (page.width() + grid.gap - grid.columns * stepX) / 2;
    if (grid.rows > 0) {
      const int used = full < grid.rows ? full + (rest != 0 ? 1 : 0) : grid.rows;
      y0 = (page.height() + grid.gap - used * stepY) / 2;
    }
  }
  return QPoint(std::max(0, x0), std::max(0, y0));
}

int PageCount(int items, int copies, int perPage) {
  if (items <= 0 || copies <= 0 || perPage <= 0) return 0;
  const long long photos = static_cast<long long>(items) * copies;
  return static_cast<int>((photos + perPage - 1) / perPage);
}

std::vector<PageRun> PageRuns(int items, int copies, int perPage, int page) {
  std::vector<PageRun> runs;
  if (items <= 0 || copies <= 0 || perPage <= 0 || page < 0) return runs;
  const long long first = static_cast<long long>(page) * perPage;
  const long long end = std::min(first + perPage, static_cast<long long>(items) * copies);
  for (long long photo = first; photo < end;) {
    const int item = static_cast<int>(photo / copies);
    const long long itemEnd = std::min(end, static_cast<long long>(item + 1) * copies);
    runs.push_back(PageRun{item, static_cast<int>(itemEnd - photo)});
    photo = itemEnd;
  }
  return runs;
}

}  // namespace jxpicture

#include "PrintLayout.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "LengthUnits.h"

namespace jxpicture {

namespace {

// Sums and products of two ints fit 64 bits; the results are held to the range of int.
using Wide = long long;
int Held(Wide v) { return static_cast<int>(std::clamp<Wide>(v, INT_MIN, INT_MAX)); }

}  // namespace

double DotsPerUnit(int printerDpi, int unit) {
  return unit == UnitInch ? printerDpi : printerDpi / kCmPerInch;
}

int DotsToInt(double dots) {
  if (std::isnan(dots)) return 0;
  if (dots >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (dots <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(dots);
}

QSize PhotoCell(int pixelWidth, int pixelHeight, bool landscape, int printerDpi, double printDpi) {
  if (landscape && pixelHeight > pixelWidth) std::swap(pixelWidth, pixelHeight);
  if (!(printDpi > 0)) return QSize(0, 0);
  return QSize(DotsToInt(static_cast<double>(printerDpi) * pixelWidth / printDpi),
               DotsToInt(static_cast<double>(printerDpi) * pixelHeight / printDpi));
}

int PhotoGrid::Capacity() const { return std::max(1, Held(Wide{columns} * rows)); }

QPoint PhotoGrid::CellAt(QPoint origin, int k) const {
  const Wide stepX = Wide{cell.width()} + gap, stepY = Wide{cell.height()} + gap;
  return QPoint(Held(origin.x() + (k % columns) * stepX), Held(origin.y() + (k / columns) * stepY));
}

QRect PhotoGrid::CellRect(QPoint origin, int k) const {
  const QPoint at = CellAt(origin, k);
  return QRect(
      at, QPoint(Held(Wide{at.x()} + cell.width() - 1), Held(Wide{at.y()} + cell.height() - 1)));
}

PhotoGrid FitGrid(QSize area, QSize cell, int gap) {
  PhotoGrid grid;
  grid.cell = cell;
  grid.gap = std::max(0, gap);
  const Wide stepX = Wide{cell.width()} + grid.gap, stepY = Wide{cell.height()} + grid.gap;
  grid.columns = stepX > 0 ? std::max(1, Held((Wide{area.width()} + grid.gap) / stepX)) : 1;
  grid.rows = stepY > 0 ? std::max(0, Held((Wide{area.height()} + grid.gap) / stepY)) : 0;
  return grid;
}

QPoint CentredOrigin(QSize page, const PhotoGrid& grid, int remaining) {
  const Wide stepX = Wide{grid.cell.width()} + grid.gap,
             stepY = Wide{grid.cell.height()} + grid.gap;
  const int full = remaining / grid.columns, rest = remaining % grid.columns;
  Wide x0 = 0, y0 = 0;
  if (full == 0) {
    x0 = (Wide{page.width()} + grid.gap - rest * stepX) / 2;
    y0 = (Wide{page.height()} - grid.cell.height()) / 2;
  } else {
    x0 = (Wide{page.width()} + grid.gap - grid.columns * stepX) / 2;
    if (grid.rows > 0) {
      const Wide used = full < grid.rows ? full + (rest != 0 ? 1 : 0) : grid.rows;
      y0 = (Wide{page.height()} + grid.gap - used * stepY) / 2;
    }
  }
  return QPoint(Held(std::max<Wide>(0, x0)), Held(std::max<Wide>(0, y0)));
}

int PageCount(int items, int copies, int perPage) {
  if (items <= 0 || copies <= 0 || perPage <= 0) return 0;
  const Wide photos = Wide{items} * copies;
  return Held((photos + perPage - 1) / perPage);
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

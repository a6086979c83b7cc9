#pragma once
// The arithmetic of the photo pages: how large a photo cell is in printer dots, how many cells
// fit on the printable area, where a centred block of them starts, and which photos a page
// holds. Whole numbers made from doubles are cut toward zero, as the printed layout has
// always been.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

namespace jxpicture {

// Units of the print dialog's lengths.
enum PrintUnit { UnitCm = 1, UnitInch = 2 };

// Printer dots per unit of length.
double DotsPerUnit(int printerDpi, int unit);

// A length in dots cut toward zero, held to the range of int (NaN gives 0): extreme sizes and
// resolutions give the largest page positions rather than wrapped ones.
int DotsToInt(double dots);

// The cell of one photo in printer dots: pixelWidth x pixelHeight picture pixels printed at
// printDpi pixels per inch on a printer of printerDpi dots per inch. A landscape photo always
// lies wider than tall.
QSize PhotoCell(int pixelWidth, int pixelHeight, bool landscape, int printerDpi, double printDpi);

// Photo cells side by side on an area, with the gap (in dots) between neighbours.
struct PhotoGrid {
  QSize cell;
  int gap = 0;
  int columns = 1;  // never fewer than 1: a cell wider than the area still prints one column
  int rows = 0;     // the rows that fit; 0 when a cell is taller than the area
  int Capacity() const;
  // Top-left corner of the k-th cell (counted from 0) of a grid starting at origin, and the
  // cell itself; past the range of int they stop at its end.
  QPoint CellAt(QPoint origin, int k) const;
  QRect CellRect(QPoint origin, int k) const;
};
PhotoGrid FitGrid(QSize area, QSize cell, int gap);

// Where a centred grid starts on the page when `remaining` photos are still to be placed from
// this page on: a last, short row is centred across, and the rows in use are centred down.
QPoint CentredOrigin(QSize page, const PhotoGrid& grid, int remaining);

// The photo sequence of a print: `copies` photos of item 0, then `copies` of item 1, and so
// on. PageCount is how many pages of perPage photos it takes; PageRuns lists what page
// `page` (from 0) holds, in order: each item with the number of its copies on that page.
struct PageRun {
  int item;
  int copies;
};
int PageCount(int items, int copies, int perPage);
std::vector<PageRun> PageRuns(int items, int copies, int perPage, int page);

}  // namespace jxpicture

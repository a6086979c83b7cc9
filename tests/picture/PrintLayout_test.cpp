// The page arithmetic of photo printing: cells, grids, centring and the photos of each page.
#include <gtest/gtest.h>

#include <QRect>
#include <climits>
#include <cmath>
#include <vector>

#include "picture/private/PrintLayout.h"

using namespace jxpicture;

TEST(PrintLayout, CellsAreThePhotoInPrinterDots) {
  // 2999 x 3857 picture pixels at 2177.14 pixels per inch on a 600-dot printer: 3.5 x 4.5 cm.
  EXPECT_EQ(PhotoCell(2999, 3857, false, 600, 2177.14), QSize(826, 1062));
  // A landscape photo lies wider than tall, whichever way its pixels were counted.
  EXPECT_EQ(PhotoCell(3000, 2000, true, 600, 300), QSize(6000, 4000));
  EXPECT_EQ(PhotoCell(2000, 3000, true, 600, 300), QSize(6000, 4000));
  EXPECT_EQ(PhotoCell(2000, 3000, false, 600, 300), QSize(4000, 6000));
  EXPECT_NEAR(DotsPerUnit(600, UnitCm), 236.2204799, 1e-6);
  EXPECT_EQ(DotsPerUnit(600, UnitInch), 600);
}

TEST(PrintLayout, GridOfCellsWithGaps) {
  struct Row {
    QSize area, cell;
    int gap, columns, rows;
  } rows[] = {
      // (4724 + 23) / (2126 + 23) = 2 columns, (6614 + 23) / (3071 + 23) = 2 rows.
      {{4724, 6614}, {2126, 3071}, 23, 2, 2},
      // The gap after the last cell needs no room: exactly two cells and one gap fit.
      {{2 * 100 + 10, 100}, {100, 100}, 10, 2, 1},
      {{2 * 100 + 9, 100}, {100, 100}, 10, 1, 1},
      // A cell wider than the area still prints one column; one taller fits no row.
      {{500, 500}, {800, 200}, 0, 1, 2},
      {{500, 500}, {200, 800}, 0, 2, 0},
      // A negative gap counts as none.
      {{300, 300}, {100, 100}, -5, 3, 3},
  };
  for (const Row& r : rows) {
    const PhotoGrid grid = FitGrid(r.area, r.cell, r.gap);
    EXPECT_EQ(grid.columns, r.columns) << r.area.width() << "x" << r.area.height();
    EXPECT_EQ(grid.rows, r.rows) << r.area.width() << "x" << r.area.height();
  }
  EXPECT_EQ(FitGrid({4724, 6614}, {2126, 3071}, 23).Capacity(), 4);
  EXPECT_EQ(FitGrid({500, 500}, {200, 800}, 0).Capacity(), 1);  // never 0
  const PhotoGrid grid = FitGrid({4724, 6614}, {2126, 3071}, 23);
  EXPECT_EQ(grid.CellAt({10, 20}, 0), QPoint(10, 20));
  EXPECT_EQ(grid.CellAt({10, 20}, 1), QPoint(10 + 2149, 20));
  EXPECT_EQ(grid.CellAt({10, 20}, 3), QPoint(10 + 2149, 20 + 3094));
}

TEST(PrintLayout, CentredBlocks) {
  const QSize page(1000, 1000);
  const PhotoGrid grid = FitGrid(page, {300, 200}, 10);  // 3 columns, 4 rows
  ASSERT_EQ(grid.columns, 3);
  ASSERT_EQ(grid.rows, 4);
  // Three photos: one full row, centred across and down.
  EXPECT_EQ(CentredOrigin(page, grid, 3), QPoint((1010 - 930) / 2, (1000 - 200) / 2));
  // Two photos: a short row, centred as two cells.
  EXPECT_EQ(CentredOrigin(page, grid, 2), QPoint((1010 - 620) / 2, (1000 - 200) / 2));
  // Seven photos: three rows in use (two full, one short), the block centred down.
  EXPECT_EQ(CentredOrigin(page, grid, 7), QPoint(40, (1010 - 3 * 210) / 2));
  // More photos than the page holds: the page is full.
  EXPECT_EQ(CentredOrigin(page, grid, 30), QPoint(40, (1010 - 4 * 210) / 2));
  // A cell larger than the page starts at the corner.
  EXPECT_EQ(CentredOrigin(page, FitGrid(page, {1200, 1200}, 0), 1), QPoint(0, 0));
}

TEST(PrintLayout, ExtremeSizesStopAtTheEndsOfInt) {
  // Cells of sizes and resolutions no printer has: the largest cell, never a wrapped one.
  EXPECT_EQ(PhotoCell(INT_MAX, INT_MAX, false, 1200, 72.0), QSize(INT_MAX, INT_MAX));
  EXPECT_EQ(PhotoCell(3000, 2000, false, 600, 1e-300), QSize(INT_MAX, INT_MAX));
  EXPECT_EQ(PhotoCell(3000, 2000, false, 600, std::nan("")), QSize(0, 0));
  EXPECT_EQ(DotsToInt(1e300), INT_MAX);
  EXPECT_EQ(DotsToInt(-1e300), INT_MIN);
  EXPECT_EQ(DotsToInt(std::nan("")), 0);
  EXPECT_EQ(DotsToInt(-2.9), -2);

  const QSize most(INT_MAX, INT_MAX);
  const struct {
    QSize area, cell;
    int gap, columns, rows, capacity;
  } grids[] = {
      {most, most, INT_MAX, 1, 1, 1},
      {most, {1, 1}, 0, INT_MAX, INT_MAX, INT_MAX},  // more cells than int counts
      {most, {INT_MAX, 1}, INT_MAX, 1, 1, 1},
      {{100, 100}, most, 0, 1, 0, 1},
  };
  for (const auto& g : grids) {
    const PhotoGrid grid = FitGrid(g.area, g.cell, g.gap);
    EXPECT_EQ(grid.columns, g.columns) << g.cell.width() << " " << g.gap;
    EXPECT_EQ(grid.rows, g.rows) << g.cell.width() << " " << g.gap;
    EXPECT_EQ(grid.Capacity(), g.capacity) << g.cell.width() << " " << g.gap;
  }
  const PhotoGrid huge = FitGrid(most, most, INT_MAX);
  EXPECT_EQ(huge.CellAt({INT_MAX - 10, 0}, 0), QPoint(INT_MAX - 10, 0));
  EXPECT_EQ(huge.CellAt({0, 0}, INT_MAX), QPoint(0, INT_MAX));
  EXPECT_EQ(huge.CellRect({INT_MAX - 10, 0}, 0),
            QRect(QPoint(INT_MAX - 10, 0), QPoint(INT_MAX, INT_MAX - 1)));
  EXPECT_EQ(CentredOrigin(most, huge, 1), QPoint(0, 0));
  EXPECT_EQ(CentredOrigin(most, huge, INT_MAX), QPoint(0, 0));
  const PhotoGrid tiny = FitGrid(most, {1, 1}, 0);
  EXPECT_EQ(CentredOrigin(most, tiny, INT_MAX), QPoint(0, (INT_MAX - 1) / 2));  // one row
  EXPECT_EQ(PageCount(INT_MAX, INT_MAX, 1), INT_MAX);
  EXPECT_EQ(PageRuns(INT_MAX, INT_MAX, INT_MAX, INT_MAX - 1).size(), 1u);
}

TEST(PrintLayout, WhichPhotosEachPageHolds) {
  using Runs = std::vector<std::pair<int, int>>;
  auto runs = [](int items, int copies, int perPage, int page) {
    Runs out;
    for (const PageRun& r : PageRuns(items, copies, perPage, page))
      out.push_back({r.item, r.copies});
    return out;
  };
  // Three files, two copies each, four cells: file 0 twice and file 1 twice, then file 2 twice.
  EXPECT_EQ(PageCount(3, 2, 4), 2);
  EXPECT_EQ(runs(3, 2, 4, 0), (Runs{{0, 2}, {1, 2}}));
  EXPECT_EQ(runs(3, 2, 4, 1), (Runs{{2, 2}}));
  // Three copies each: file 0 three times and file 1 once; the rest of file 1 and two of file
  // 2; the last copy of file 2.
  EXPECT_EQ(PageCount(3, 3, 4), 3);
  EXPECT_EQ(runs(3, 3, 4, 0), (Runs{{0, 3}, {1, 1}}));
  EXPECT_EQ(runs(3, 3, 4, 1), (Runs{{1, 2}, {2, 2}}));
  EXPECT_EQ(runs(3, 3, 4, 2), (Runs{{2, 1}}));
  // Past the last page, and empty inputs.
  EXPECT_TRUE(runs(3, 3, 4, 3).empty());
  EXPECT_EQ(PageCount(0, 3, 4), 0);
  EXPECT_TRUE(runs(3, 0, 4, 0).empty());
  // One file per page.
  EXPECT_EQ(runs(5, 4, 4, 3), (Runs{{3, 4}}));
}

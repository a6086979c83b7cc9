// The tile grid: layout, hit tests, scrolling, clicks, hover and painting.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <climits>
#include <functional>
#include <vector>

#include "CQtSkin.h"
#include "QJXMetroWidget.h"
#include "UiTestUtil.h"

using namespace jxuitest;

namespace {

const char* kIcon64 = ":/res/Icon/DLArrow64.png";

// A grid of n single tiles named "T<i>", laid out at the given size.
struct Grid {
  QJXMetroWidget w;
  std::vector<QJXMetroTile*> tiles;
  Grid(int n, QSize size, std::function<uint32_t(int)> flags = nullptr) {
    for (int i = 0; i < n; ++i)
      tiles.push_back(w.InsertTile(QStringLiteral("T%1").arg(i), QString::fromLatin1(kIcon64),
                                   flags ? flags(i) : 0, QString()));
    w.resize(size);
    w.Recalclayout();
  }
};

int TilesInFirstRow(const Grid& g) {
  int n = 0;
  for (const QJXMetroTile* t : g.tiles)
    if (!(t->m_nFlags & QJXMetroTile::Hidden) && t->m_Rect.y() == 15) ++n;
  return n;
}

void Mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton
                                : type == QEvent::MouseMove        ? Qt::MouseButtons()
                                                                   : Qt::MouseButtons(button);
  QMouseEvent e(type, at, w->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : button,
                held, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

void Wheel(QWidget* w, int dy) {
  QWheelEvent e(QPointF(10, 10), QPointF(w->mapToGlobal(QPoint(10, 10))), QPoint(), QPoint(0, dy),
                Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(w, &e);
}

QColor At(const QImage& image, QPoint logical) {
  return image.pixelColor(logical * image.devicePixelRatio());
}

class QJXMetroWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override { gQtSkin.ChangeSkin(0); }
};

}  // namespace

TEST_F(QJXMetroWidgetTest, ColumnsForWidths) {
  const struct {
    int width, columns;
  } rows[] = {
      {800, 5},
      {674, 4},
      {673, 4},
      {812, 5},
      {813, 6},
      {536, 3},
      {535, 3},
      {261, 2},
      {260, 1},
      // Narrower than one tile: still one column, and the first row at the top.
      {100, 1},
  };
  for (const auto& r : rows) {
    Grid g(12, QSize(r.width, 600));
    EXPECT_EQ(TilesInFirstRow(g), r.columns) << r.width;
    EXPECT_EQ(g.tiles[0]->m_Rect, QRect(15, 15, 128, 128)) << r.width;
    if (r.columns > 1) EXPECT_EQ(g.tiles[1]->m_Rect.topLeft(), QPoint(15 + 138, 15));
    // The first tile of the second row.
    EXPECT_EQ(g.tiles[r.columns]->m_Rect.topLeft(), QPoint(15, 15 + 138)) << r.width;
  }
  // The tile size counts.
  QJXMetroWidget w;
  std::vector<QJXMetroTile*> small;
  for (int i = 0; i < 6; ++i) small.push_back(w.InsertTile("S", QString(), 0, QString()));
  w.SetTileSize(64, 80);
  w.resize(400, 300);
  w.Recalclayout();
  // (10 + 20 - 30 + 15 + 400) / (10 + 64) = 5
  EXPECT_EQ(small[4]->m_Rect, QRect(15 + 4 * 74, 15, 64, 80));
  EXPECT_EQ(small[5]->m_Rect, QRect(15, 15 + 90, 64, 80));
}

TEST_F(QJXMetroWidgetTest, TileSizesThatCannotHoldATileAreClamped) {
  const struct {
    int width, height;
    QSize tile;
  } rows[] = {
      {-10, 80, QSize(1, 80)},
      {0, 0, QSize(1, 1)},
      {64, -5, QSize(64, 1)},
      {INT_MIN, INT_MIN, QSize(1, 1)},
      {INT_MAX, INT_MAX, QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)},
  };
  for (const auto& r : rows) {
    Grid g(3, QSize(400, 300), [](int i) { return i == 2 ? QJXMetroTile::DoubleWidth : 0u; });
    g.w.SetTileSize(r.width, r.height);
    g.w.Recalclayout();
    EXPECT_EQ(g.tiles[0]->m_Rect, QRect(QPoint(15, 15), r.tile)) << r.width << " " << r.height;
    EXPECT_EQ(g.w.PtToTile(QPoint(15, 15)), g.tiles[0]);
    g.w.grab();  // paints without faults
  }
}

TEST_F(QJXMetroWidgetTest, DoubleWidthTiles) {
  // Five columns at 800: a double tile in the last column opens the next row.
  Grid last(6, QSize(800, 600), [](int i) { return i == 4 ? QJXMetroTile::DoubleWidth : 0u; });
  EXPECT_EQ(last.tiles[4]->m_Rect, QRect(15, 15 + 138, 2 * 128 + 10, 128));
  EXPECT_EQ(last.tiles[5]->m_Rect.topLeft(), QPoint(15 + 2 * 138, 15 + 138));
  EXPECT_EQ(TilesInFirstRow(last), 4);
  // In the last but one it fits.
  Grid fits(6, QSize(800, 600), [](int i) { return i == 3 ? QJXMetroTile::DoubleWidth : 0u; });
  EXPECT_EQ(fits.tiles[3]->m_Rect, QRect(15 + 3 * 138, 15, 266, 128));
  EXPECT_EQ(fits.tiles[4]->m_Rect.topLeft(), QPoint(15, 15 + 138));
  // First in its row it stays there, even in a single column.
  Grid single(3, QSize(200, 600), [](int i) { return i == 1 ? QJXMetroTile::DoubleWidth : 0u; });
  EXPECT_EQ(single.tiles[1]->m_Rect, QRect(15, 15 + 138, 266, 128));
  EXPECT_EQ(single.tiles[2]->m_Rect.topLeft(), QPoint(15, 15 + 2 * 138));
}

TEST_F(QJXMetroWidgetTest, HiddenTilesTakeNoPlaceAndAreNeverHit) {
  Grid g(4, QSize(800, 600), [](int i) { return i == 1 ? QJXMetroTile::Hidden : 0u; });
  EXPECT_EQ(g.tiles[2]->m_Rect.topLeft(), QPoint(15 + 138, 15));
  EXPECT_FALSE(g.w.IsTileVisible(g.tiles[1]));
  // Unhidden, it takes its place; hidden again it keeps that rectangle but is never hit.
  g.tiles[1]->m_nFlags = 0;
  g.w.Recalclayout();
  EXPECT_EQ(g.tiles[1]->m_Rect.topLeft(), QPoint(15 + 138, 15));
  g.tiles[1]->m_nFlags = QJXMetroTile::Hidden;
  const QPoint inside = g.tiles[1]->m_Rect.center();
  EXPECT_EQ(g.w.PtToTile(inside), nullptr);
  Mouse(&g.w, QEvent::MouseMove, inside);
  EXPECT_EQ(g.w.HoveredTile(), nullptr);
  Mouse(&g.w, QEvent::MouseMove, g.tiles[0]->m_Rect.center());
  EXPECT_EQ(g.w.HoveredTile(), g.tiles[0]);
}

TEST_F(QJXMetroWidgetTest, TextAndIconPlaces) {
  QJXMetroWidget w;
  QJXMetroTile* shortName = w.InsertTile(QStringLiteral("Short"), kIcon64, 0, QString());
  QJXMetroTile* longName =
      w.InsertTile(QStringLiteral("A name far wider than any tile"), kIcon64, 0, QString());
  QJXMetroTile* svg = w.InsertTile(QStringLiteral("Svg"), ":/res/SVG/OK.svg", 0, QString());
  w.resize(800, 600);
  w.Recalclayout();
  const int p = w.TileFont().pixelSize();
  ASSERT_GT(p, 0);
  ASSERT_LT(QFontMetrics(w.TileFont()).horizontalAdvance("Short"), 128 - 20);

  // One line: the icon area ends p above the tile's bottom; the 64-pixel icon is not enlarged
  // and sits in the middle of the inset area.
  const QRect r = shortName->m_Rect;
  const int areaHeight = (r.height() - p) - 2 * 5;
  EXPECT_EQ(shortName->m_IconRect,
            QRect(r.left() + 10 + (108 - 64) / 2, r.top() + 5 + (areaHeight - 64) / 2, 64, 64));
  EXPECT_EQ(
      shortName->m_TextRect,
      QRect(QPoint(r.left() + p / 2, r.bottom() - static_cast<int>(p * 1.2)), r.bottomRight()));
  // Two lines: twice the room for the text, less for the icon.
  const QRect l = longName->m_Rect;
  EXPECT_EQ(longName->m_TextRect.top(), l.bottom() - static_cast<int>(2 * p * 1.2));
  EXPECT_EQ(longName->m_TextRect.left(), l.left() + p);
  EXPECT_LE(longName->m_IconRect.bottom(), l.bottom() - 2 * p);
  // An icon without sizes of its own fills its area.
  QRect svgArea = svg->m_Rect;
  svgArea.setBottom(svgArea.bottom() - p);
  EXPECT_EQ(svg->m_IconRect, svgArea);

  // Names and icons the host changes are measured again.
  shortName->m_strName = longName->m_strName;
  shortName->m_Icon = QIcon(QStringLiteral(":/res/Icon/OK.png"));  // 32 x 32
  longName->m_strName = QStringLiteral("Long");
  w.Recalclayout();
  EXPECT_EQ(shortName->m_TextRect.top(), r.bottom() - static_cast<int>(2 * p * 1.2));
  EXPECT_EQ(shortName->m_IconRect.size(), QSize(32, 32));
  EXPECT_EQ(longName->m_TextRect.top(), l.bottom() - static_cast<int>(p * 1.2));
}

TEST_F(QJXMetroWidgetTest, ScrollBarAndHitTestAfterScrolling) {
  // No tiles: the scroll bar hides once the grid is taller than 2 x 15 + 128.
  QJXMetroWidget empty;
  empty.resize(400, 158);
  empty.Recalclayout();
  EXPECT_TRUE(empty.ScrollBar()->isHidden());
  empty.resize(400, 157);
  empty.Recalclayout();
  EXPECT_FALSE(empty.ScrollBar()->isHidden());
  EXPECT_EQ(empty.ScrollBar()->maximum(), 1);

  // 30 tiles in 5 columns: 6 rows, 15 + 5 * 138 + 128 + 15 = 848 high.
  Grid g(30, QSize(800, 300));
  g.w.show();
  ProcessEvents(20);
  QScrollBar* bar = g.w.ScrollBar();
  EXPECT_FALSE(bar->isHidden());
  EXPECT_EQ(bar->geometry(), QRect(800 - 20, 0, 20, 300));
  EXPECT_EQ(bar->maximum(), 848 - 300);
  EXPECT_EQ(bar->singleStep(), 138);
  EXPECT_EQ(bar->pageStep(), 300);

  EXPECT_EQ(g.w.PtToTile(QPoint(20, 20)), g.tiles[0]);
  bar->setValue(2 * 138);
  EXPECT_EQ(g.w.ScrollOffset(), 276);
  EXPECT_EQ(g.w.PtToTile(QPoint(20, 20)), g.tiles[10]);
  EXPECT_EQ(g.w.PtToTile(QPoint(20, 10)), nullptr);  // the spacing between the rows
  EXPECT_FALSE(g.w.IsTileVisible(g.tiles[0]));       // scrolled away
  EXPECT_TRUE(g.w.IsTileVisible(g.tiles[5]));        // its last 4 pixels show
  EXPECT_TRUE(g.w.IsTileVisible(g.tiles[20]));
  EXPECT_FALSE(g.w.IsTileVisible(g.tiles[25]));  // below the view
  EXPECT_EQ(g.w.PtToTile(g.tiles[25]->m_Rect.center() - QPoint(0, 276)), nullptr);
  // The mouse position is kept in content coordinates.
  Mouse(&g.w, QEvent::MouseMove, QPoint(20 + 138, 20));
  EXPECT_EQ(g.w.HoveredTile(), g.tiles[11]);
}

TEST_F(QJXMetroWidgetTest, WheelStepsAddUp) {
  Grid g(40, QSize(800, 300));
  g.w.show();
  ProcessEvents(20);
  QScrollBar* bar = g.w.ScrollBar();
  // A touchpad's small deltas down: four of 30 make one step.
  for (int i = 0; i < 3; ++i) Wheel(&g.w, -30);
  EXPECT_EQ(bar->value(), 0);
  Wheel(&g.w, -30);
  EXPECT_EQ(bar->value(), 138);
  Wheel(&g.w, -240);
  EXPECT_EQ(bar->value(), 3 * 138);
  // A part step down, then the other way: the rest does not eat into the turn back.
  Wheel(&g.w, -100);
  Wheel(&g.w, 120);
  EXPECT_EQ(bar->value(), 2 * 138);
  Wheel(&g.w, 0);
  EXPECT_EQ(bar->value(), 2 * 138);
}

TEST_F(QJXMetroWidgetTest, ClicksNeedPressAndReleaseOnOneTile) {
  Grid g(6, QSize(800, 600));
  std::vector<QJXMetroTile*> clicked;
  QObject::connect(&g.w, &QJXMetroWidget::tile_clicked,
                   [&](QJXMetroTile* t) { clicked.push_back(t); });
  const QPoint a = g.tiles[0]->m_Rect.center(), b = g.tiles[1]->m_Rect.center();
  Mouse(&g.w, QEvent::MouseButtonPress, a);
  Mouse(&g.w, QEvent::MouseButtonRelease, a);
  Mouse(&g.w, QEvent::MouseButtonPress, a);
  Mouse(&g.w, QEvent::MouseButtonRelease, b);
  Mouse(&g.w, QEvent::MouseButtonPress, QPoint(5, 5));
  Mouse(&g.w, QEvent::MouseButtonRelease, QPoint(5, 5));
  EXPECT_EQ(clicked, (std::vector<QJXMetroTile*>{g.tiles[0]}));
  EXPECT_EQ(g.tiles[0]->m_pOwner, &g.w);
}

TEST_F(QJXMetroWidgetTest, RemovedTilesLeaveNoPointersBehind) {
  Grid g(6, QSize(800, 600));
  g.w.show();
  ProcessEvents(20);
  std::vector<QJXMetroTile*> clicked;
  QObject::connect(&g.w, &QJXMetroWidget::tile_clicked,
                   [&](QJXMetroTile* t) { clicked.push_back(t); });
  const QPoint at = g.tiles[0]->m_Rect.center();
  Mouse(&g.w, QEvent::MouseMove, at);
  Mouse(&g.w, QEvent::MouseButtonPress, at);
  ASSERT_EQ(g.w.HoveredTile(), g.tiles[0]);
  g.w.RemoveAllTiles();
  EXPECT_EQ(g.w.HoveredTile(), nullptr);
  EXPECT_TRUE(g.w.Tiles().IsEmpty());
  g.w.grab();  // paints without the old tiles
  QJXMetroTile* fresh = g.w.InsertTile(QStringLiteral("New"), kIcon64, 0, QString());
  g.w.Recalclayout();
  // The press was on a tile that is gone: releasing on the new one is no click.
  Mouse(&g.w, QEvent::MouseButtonRelease, at);
  EXPECT_TRUE(clicked.empty());
  Mouse(&g.w, QEvent::MouseButtonPress, at);
  Mouse(&g.w, QEvent::MouseButtonRelease, at);
  EXPECT_EQ(clicked, (std::vector<QJXMetroTile*>{fresh}));
}

TEST_F(QJXMetroWidgetTest, PaintsHoverCornersAndBadges) {
  // Badge pictures that fail to load are left out.
  struct NoDownloadBadge : QJXMetroWidget {
    NoDownloadBadge() { m_DownloadBadge = QPixmap(); }
  } w;
  const uint32_t round = QJXMetroTile::RoundCorners;
  QJXMetroTile* plain = w.InsertTile(QStringLiteral("Plain"), QString(), 0, QString());
  QJXMetroTile* badged = w.InsertTile(QStringLiteral("New"), QString(), round, QString());
  badged->m_nBadge = 1;
  QJXMetroTile* broken = w.InsertTile(QStringLiteral("Broken"), QString(), 0, QString());
  broken->m_nBadge = 2;
  QJXMetroTile* counted =
      w.InsertTile(QStringLiteral("C"), QString(), QJXMetroTile::ShowCount, QString());
  counted->m_nCount = 42;
  w.resize(800, 400);
  w.show();
  ProcessEvents(20);
  Mouse(&w, QEvent::MouseMove, plain->m_Rect.center());
  ASSERT_EQ(w.HoveredTile(), plain);
  const QImage shot = w.grab().toImage();

  const QColor fill = gQtSkin.GetColor(QPalette::Highlight);
  const QColor background = At(shot, QPoint(5, 5));
  // The hovered tile is filled, the others are not; outlines in the skin's colours.
  EXPECT_EQ(At(shot, plain->m_Rect.topLeft() + QPoint(6, 30)), fill);
  EXPECT_EQ(At(shot, badged->m_Rect.topRight() + QPoint(-6, 60)), background);
  EXPECT_EQ(At(shot, plain->m_Rect.topLeft() + QPoint(0, 60)),
            QColor(gQtSkin.m_MainColorDark.rgb()));
  EXPECT_EQ(At(shot, broken->m_Rect.topLeft() + QPoint(0, 60)), QColor(gQtSkin.m_MainColor.rgb()));
  // Square corners are drawn, rounded ones are not.
  EXPECT_EQ(At(shot, broken->m_Rect.topLeft()), QColor(gQtSkin.m_MainColor.rgb()));
  EXPECT_EQ(At(shot, badged->m_Rect.topLeft()), background);

  // The badge sits a twentieth of the tile in from the top-left corner, a fifth wide.
  const QRect badge(badged->m_Rect.topLeft() + QPoint(6, 6), QSize(26, 26));
  int drawn = 0;
  for (int y = badge.top(); y <= badge.bottom(); y += 3)
    for (int x = badge.left(); x <= badge.right(); x += 3)
      if (At(shot, QPoint(x, y)) != background) ++drawn;
  EXPECT_GT(drawn, 10);
  for (int y = badge.top(); y <= badge.bottom(); y += 3)
    for (int x = badge.left(); x <= badge.right(); x += 3)
      EXPECT_EQ(At(shot, QPoint(x, y) - badged->m_Rect.topLeft() + broken->m_Rect.topLeft()),
                background);

  // The count is written at the right end of the text place.
  const QRect text = counted->m_TextRect;
  int countPixels = 0;
  for (int y = text.top(); y <= text.bottom(); ++y)
    for (int x = text.right() - 40; x <= text.right() - 10; ++x)
      if (At(shot, QPoint(x, y)) == gQtSkin.GetColor(QPalette::HighlightedText)) ++countPixels;
  EXPECT_GT(countPixels, 5);
}

TEST_F(QJXMetroWidgetTest, ColoursComeFromThePaletteUntilASkinIsApplied) {
  // The skin manager as a host finds it that applies no skin: its palette made before the
  // application, dark with white text.
  const CQtSkin applied = gQtSkin;
  CQtSkin unskinned;
  unskinned.m_Palette = QPalette(Qt::black);
  gQtSkin = unskinned;
  const QColor ink(0, 0, 160);
  QPalette light(QColor(200, 200, 200));
  light.setColor(QPalette::Text, ink);
  const auto textPixels = [&](const QColor& colour) {
    Grid g(1, QSize(400, 300));
    g.w.setPalette(light);
    g.tiles[0]->m_strName = QStringLiteral("WWWWWW");
    g.w.Recalclayout();
    const QImage shot = g.w.grab().toImage();
    int n = 0;
    const QRect text = g.tiles[0]->m_TextRect;
    for (int y = text.top(); y <= text.bottom(); ++y)
      for (int x = text.left(); x <= text.right(); ++x)
        if (At(shot, QPoint(x, y)) == colour) ++n;
    return n;
  };
  EXPECT_GT(textPixels(ink), 5);
  EXPECT_EQ(textPixels(Qt::white), 0);
  // Once a skin is applied its colours win over the grid's palette.
  gQtSkin = applied;
  gQtSkin.ChangeSkin(1);
  EXPECT_EQ(textPixels(ink), 0);
  EXPECT_GT(textPixels(Qt::white), 5);
  gQtSkin.ChangeSkin(0);
}

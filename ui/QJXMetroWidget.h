#pragma once
// A scrolling grid of square tiles, each with an icon, a name, an optional badge picture and
// an optional count. Tiles are single or double width, may be hidden and may have rounded
// corners; rows fill the grid's width, the tile under the mouse is highlighted in the skin's
// colours, and a click on a tile is reported with tile_clicked.
//
//   QJXMetroTile* t = grid->InsertTile("Slideshow", ":/res/PNG/128/VX.png", 0, QString());
//   t->m_nBadge = 1;  // the "new" badge
//   grid->Recalclayout();
#include <QFont>
#include <QFontMetrics>
#include <QIcon>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <utility>
#include <vector>

#include "TList.h"
#include "jxcore_export.h"

class QScrollBar;
class QJXMetroWidget;

// One tile. The grid creates and owns it; the host reads and writes its fields directly.
struct JXCORE_EXPORT QJXMetroTile {
  enum Flag : uint32_t {
    DoubleWidth = 0x1,
    Hidden = 0x2,
    ShowCount = 0x4,
    RoundCorners = 0x8,
  };

  QJXMetroWidget* m_pOwner = nullptr;
  QIcon m_Icon;
  QRect m_Rect;           // the tile in content coordinates (before scrolling), set by Recalclayout
  QRect m_TextRect;       // where the name is written
  QRect m_IconRect;       // where the icon is painted
  QRect m_ExtraRect;      // kept for the host
  int32_t m_nBadge = 0;   // 0 none, 1 "new", 2 "download", any other the platinum badge
  uint32_t m_nFlags = 0;  // Flag bits
  int32_t m_nCount = 0;   // shown with ShowCount
  QString m_strName;      // written on the tile
  QString m_strText;      // kept for the host, not drawn
  uint64_t m_UserData = 0;

  // The grid's own: the name as last measured in the tile font and its width, and the icon's
  // first size (looked up again when the icon changes).
  QString m_MeasuredName;
  int m_nNameWidth = -1;
  qint64 m_IconKey = 0;
  QSize m_IconSize;
};

class JXCORE_EXPORT QJXMetroWidget : public QWidget {
  Q_OBJECT

 public:
  explicit QJXMetroWidget(QWidget* parent = nullptr);
  ~QJXMetroWidget() override;

  // Appends a tile and loads its icon from the file. Nothing is laid out or repainted: the
  // host calls Recalclayout (or the next resize does).
  virtual QJXMetroTile* InsertTile(const QString& name, const QString& iconFile, uint32_t flags,
                                   const QString& text);
  // Removes every tile; pointers to them are no longer valid.
  void RemoveAllTiles();
  const TList<QJXMetroTile>& Tiles() const { return m_Tiles; }

  void SetTileSize(int width, int height);
  // Places the tiles in rows that fill the width and sets up the scroll bar.
  void Recalclayout();
  // Not hidden and within the view at the current scroll offset.
  bool IsTileVisible(const QJXMetroTile* tile) const;
  // The first visible tile under a point of the widget; null when none.
  QJXMetroTile* PtToTile(const QPoint& point) const;
  // Hovers the tile under the last mouse position; repaints when that changed. A tile shown
  // again (its Hidden flag cleared) is drawn and hit after the next Recalclayout.
  void RecalcOnMouseMove();
  void DrawTileList();

  QScrollBar* ScrollBar() const { return m_pScrollBar; }
  int ScrollOffset() const { return m_nScrollOffset; }
  const QJXMetroTile* HoveredTile() const { return m_pHovered; }
  const QFont& TileFont() const { return m_TileFont; }

 Q_SIGNALS:
  void tile_clicked(QJXMetroTile* tile);

 public Q_SLOTS:
  void on_vscroll_value_changed(int value);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QJXMetroTile* TileAt(const QPoint& content) const;
  // The name's width in the tile font, measured again only when the name changed.
  int NameWidth(QJXMetroTile& tile, const QFontMetrics& metrics) const;
  // The icon's first available size; empty when it has none.
  static QSize IconSize(QJXMetroTile& tile);
  // The placed tiles whose rows reach into the view, as [first, last).
  std::pair<size_t, size_t> PlacedInView() const;

  TList<QJXMetroTile> m_Tiles;  // in insertion order
  // These point into m_Tiles and are cleared with it. m_Placed holds the tiles the last
  // Recalclayout placed, in list order and so in rows from the top: painting and hit tests
  // look at the rows in view only, not at every tile.
  std::vector<QJXMetroTile*> m_Placed;
  QJXMetroTile* m_pHovered = nullptr;
  QJXMetroTile* m_pPressed = nullptr;
  QJXMetroTile* m_pReleased = nullptr;
  QPoint m_MousePos{-1, -1};  // content coordinates
  QSize m_TileSize{128, 128};
  QSize m_Margin{15, 15};
  QSize m_Inset{10, 5};
  QSize m_ViewSize;
  QScrollBar* m_pScrollBar = nullptr;  // a child of the grid
  int m_nSpacing = 10;
  int m_nScrollOffset = 0;
  int m_nScrollBarWidth = 20;
  int m_nWheelRest = 0;  // wheel delta short of a whole step (touchpads send small ones)
  float m_fBadgeFactor = 0.2f;
  QFont m_TileFont;

 protected:
  // The badge pictures; a subclass may give its own. One that is null is not drawn.
  QPixmap m_NewBadge, m_DownloadBadge, m_PlatinumBadge;
};

#include "QJXMetroWidget.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextOption>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>

#include "CQtSkin.h"
#include "PictureSizes.h"
#include "Rounding.h"

namespace {

// Before the first skin change the skin's colours are not set yet: the grid's palette stands in.
QColor SkinColor(const QColor& skin, const QWidget* w, QPalette::ColorRole fallback) {
  return skin.isValid() ? skin : w->palette().color(fallback);
}
QColor SkinColor(const QWidget* w, QPalette::ColorRole role) {
  return gQtSkin.GetCurSkin() >= 0 ? gQtSkin.GetColor(role) : w->palette().color(role);
}

constexpr int kOutline = 3;  // pixels

// An outline centred on the rectangle's edges, as a pen of that width draws it, but filled:
// stroking a wide pen costs tens of microseconds a tile, which a screenful of tiles notices.
void FillOutline(QPainter& painter, const QRect& r, const QColor& color) {
  const int w = kOutline, a = kOutline / 2;
  const QRect o(r.left() - a, r.top() - a, r.width() + w, r.height() + w);
  painter.fillRect(QRect(o.left(), o.top(), o.width(), w), color);
  painter.fillRect(QRect(o.left(), o.bottom() - w + 1, o.width(), w), color);
  painter.fillRect(QRect(o.left(), o.top() + w, w, o.height() - 2 * w), color);
  painter.fillRect(QRect(o.right() - w + 1, o.top() + w, w, o.height() - 2 * w), color);
}

}  // namespace

QJXMetroWidget::QJXMetroWidget(QWidget* parent) : QWidget(parent) {
  m_TileFont = font();
  m_TileFont.setPixelSize(static_cast<int>(QFontMetrics(m_TileFont).height() * 1.2));
  m_NewBadge = QPixmap(QStringLiteral(":/res/SVG/new.svg"));
  m_DownloadBadge = QPixmap(QStringLiteral(":/res/SVG/Download.svg"));
  m_PlatinumBadge = QPixmap(QStringLiteral(":/res/SVG/Platinum.svg"));
  // The class name, so that skin changes reach the grid (its object name is not set yet).
  gQtSkin.RegSkinClass(metaObject()->className());
  m_pScrollBar = new QScrollBar(Qt::Vertical, this);
  connect(m_pScrollBar, &QScrollBar::valueChanged, this, &QJXMetroWidget::on_vscroll_value_changed);
  setMouseTracking(true);
  setFocusPolicy(Qt::ClickFocus);
}

QJXMetroWidget::~QJXMetroWidget() = default;

QJXMetroTile* QJXMetroWidget::InsertTile(const QString& name, const QString& iconFile,
                                         uint32_t flags, const QString& text) {
  QJXMetroTile& tile = m_Tiles.AddTail(QJXMetroTile());
  tile.m_pOwner = this;
  tile.m_strName = name;
  tile.m_nFlags = flags;
  tile.m_strText = text;
  tile.m_Icon.addFile(iconFile, QSize(), QIcon::Normal, QIcon::Off);
  // Measured once here, so that laying out thousands of tiles (on every resize and scroll)
  // does not measure every name and icon again.
  NameWidth(tile, QFontMetrics(m_TileFont));
  IconSize(tile);
  return &tile;
}

int QJXMetroWidget::NameWidth(QJXMetroTile& tile, const QFontMetrics& metrics) const {
  // The name the host left alone still shares its text with the measured copy: no need to
  // read the text at all then.
  const bool same =
      tile.m_MeasuredName.isSharedWith(tile.m_strName) || tile.m_MeasuredName == tile.m_strName;
  if (tile.m_nNameWidth < 0 || !same) {
    tile.m_MeasuredName = tile.m_strName;
    tile.m_nNameWidth = metrics.horizontalAdvance(tile.m_strName);
  }
  return tile.m_nNameWidth;
}

QSize QJXMetroWidget::IconSize(QJXMetroTile& tile) {
  const qint64 key = tile.m_Icon.cacheKey();
  if (key != tile.m_IconKey) {
    tile.m_IconKey = key;
    tile.m_IconSize = tile.m_Icon.availableSizes(QIcon::Normal, QIcon::Off).value(0);
  }
  return tile.m_IconSize;
}

std::pair<size_t, size_t> QJXMetroWidget::PlacedInView() const {
  const int top = m_nScrollOffset, bottom = m_nScrollOffset + m_ViewSize.height();
  // Rows go down the list: the first tile whose bottom is below the top of the view, up to the
  // first whose top is past its bottom.
  const auto first = std::partition_point(m_Placed.begin(), m_Placed.end(),
                                          [top](auto* t) { return t->m_Rect.bottom() <= top; });
  const auto last = std::partition_point(first, m_Placed.end(),
                                         [bottom](auto* t) { return t->m_Rect.top() < bottom; });
  return {static_cast<size_t>(first - m_Placed.begin()),
          static_cast<size_t>(last - m_Placed.begin())};
}

void QJXMetroWidget::RemoveAllTiles() {
  m_pHovered = m_pPressed = m_pReleased = nullptr;
  m_Placed.clear();
  m_Tiles.RemoveAll();
  Recalclayout();
  update();
}

void QJXMetroWidget::SetTileSize(int width, int height) {
  // A tile is at least a pixel each way (the columns are counted by the tile width plus the
  // spacing) and no larger than a widget can be.
  m_TileSize = QSize(std::clamp(width, 1, QWIDGETSIZE_MAX), std::clamp(height, 1, QWIDGETSIZE_MAX));
}

void QJXMetroWidget::Recalclayout() {
  const int W = width(), H = height();
  m_ViewSize = QSize(W, H);
  const int tw = m_TileSize.width(), th = m_TileSize.height();
  // At least one column: a narrow grid still starts its first row at the top.
  const int columns = std::max(
      1, (m_nSpacing + m_nScrollBarWidth - 2 * m_Margin.width() + 15 + W) / (m_nSpacing + tw));
  const QFontMetrics metrics(m_TileFont);
  const int pixels = m_TileFont.pixelSize();
  int x = m_Margin.width(), y = m_Margin.height(), k = 0;
  m_Placed.clear();
  m_Placed.reserve(static_cast<size_t>(m_Tiles.GetCount()));
  for (QJXMetroTile& tile : m_Tiles) {
    if (tile.m_nFlags & QJXMetroTile::Hidden) continue;
    m_Placed.push_back(&tile);
    const bool wide = tile.m_nFlags & QJXMetroTile::DoubleWidth;
    // A full row, or a double tile that would start in the last column, opens the next row.
    if (k >= columns || (wide && k >= 1 && k >= columns - 1)) {
      x = m_Margin.width();
      y += m_nSpacing + th;
      k = 0;
    }
    const int w = wide ? 2 * tw + m_nSpacing : tw;
    tile.m_Rect = QRect(x, y, w, th);
    k += wide ? 2 : 1;

    int p = pixels;
    if (NameWidth(tile, metrics) > tw - 2 * m_Inset.width()) p *= 2;  // room for two lines
    QRect icon = tile.m_Rect;
    icon.setBottom(icon.bottom() - p);
    const QSize natural = IconSize(tile);
    if (!natural.isEmpty()) {
      int fw = natural.width(), fh = natural.height();
      const int aw = icon.width() - 2 * m_Inset.width(), ah = icon.height() - 2 * m_Inset.height();
      ResampleInFrame(fw, fh, aw, ah, true);
      icon = QRect(icon.left() + m_Inset.width() + (aw - fw) / 2,
                   icon.top() + m_Inset.height() + (ah - fh) / 2, fw, fh);
    }
    tile.m_IconRect = icon;
    QRect text = tile.m_Rect;
    text.setLeft(text.left() + p / 2);
    text.setTop(tile.m_Rect.bottom() - static_cast<int>(p * 1.2));
    tile.m_TextRect = text;
    x += w + m_nSpacing;
  }
  const int total = y + m_Margin.height() + th;
  m_pScrollBar->setRange(0, total - H);
  m_pScrollBar->setSingleStep(m_nSpacing + th);
  m_pScrollBar->setPageStep(m_ViewSize.height());
  m_pScrollBar->setVisible(total > H);
}

bool QJXMetroWidget::IsTileVisible(const QJXMetroTile* tile) const {
  return tile && !(tile->m_nFlags & QJXMetroTile::Hidden) &&
         tile->m_Rect.bottom() > m_nScrollOffset &&
         tile->m_Rect.top() < m_nScrollOffset + m_ViewSize.height();
}

QJXMetroTile* QJXMetroWidget::TileAt(const QPoint& content) const {
  const auto [first, last] = PlacedInView();
  for (size_t i = first; i < last; ++i) {
    if (IsTileVisible(m_Placed[i]) && m_Placed[i]->m_Rect.contains(content)) return m_Placed[i];
  }
  return nullptr;
}

QJXMetroTile* QJXMetroWidget::PtToTile(const QPoint& point) const {
  return TileAt(point + QPoint(0, m_nScrollOffset));
}

void QJXMetroWidget::RecalcOnMouseMove() {
  QJXMetroTile* hovered = TileAt(m_MousePos);
  if (hovered == m_pHovered) return;
  m_pHovered = hovered;
  update();
}

void QJXMetroWidget::DrawTileList() {
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  const QColor normalColor = SkinColor(gQtSkin.m_MainColor, this, QPalette::Mid);
  const QColor hoverColor = SkinColor(gQtSkin.m_MainColorDark, this, QPalette::Dark);
  const QColor textColor = SkinColor(this, QPalette::Text);
  const QColor countColor = SkinColor(this, QPalette::HighlightedText);
  const QColor fillColor = SkinColor(this, QPalette::Highlight);
  painter.setFont(m_TileFont);
  const QFontMetrics metrics(m_TileFont);
  const QPoint scroll(0, -m_nScrollOffset);
  const auto [first, last] = PlacedInView();
  for (size_t i = first; i < last; ++i) {
    const QJXMetroTile& tile = *m_Placed[i];
    if (!IsTileVisible(&tile)) continue;  // hidden since the last layout
    const QRect r = tile.m_Rect.translated(scroll);
    const bool hovered = &tile == m_pHovered;
    if (tile.m_nFlags & QJXMetroTile::RoundCorners) {
      painter.setPen(QPen(hovered ? hoverColor : normalColor, kOutline));
      painter.setBrush(hovered ? QBrush(fillColor) : QBrush(Qt::NoBrush));
      painter.drawRoundedRect(r, 10, 10);
    } else {
      if (hovered) painter.fillRect(r, fillColor);
      FillOutline(painter, r, hovered ? hoverColor : normalColor);
    }

    painter.setPen(textColor);
    painter.drawText(tile.m_TextRect.translated(scroll), Qt::TextWordWrap, tile.m_strName);
    tile.m_Icon.paint(&painter, tile.m_IconRect.translated(scroll), Qt::AlignCenter, QIcon::Normal,
                      QIcon::Off);

    if (tile.m_nBadge != 0) {
      const QPixmap& badge = tile.m_nBadge == 1   ? m_NewBadge
                             : tile.m_nBadge == 2 ? m_DownloadBadge
                                                  : m_PlatinumBadge;
      if (!badge.isNull()) {  // a badge that failed to load is left out
        const int bw = static_cast<int>(static_cast<float>(m_TileSize.width()) * m_fBadgeFactor);
        const int bh = RoundToInt(bw / (static_cast<double>(badge.width()) / badge.height()));
        const int m = m_TileSize.width() / 20;
        painter.drawPixmap(QRect(r.left() + m, r.top() + m, bw + 1, bh + 1), badge);
      }
    }
    if (tile.m_nFlags & QJXMetroTile::ShowCount) {
      const QString count = QString::number(tile.m_nCount);
      QRect place = tile.m_TextRect.translated(scroll);
      place.setLeft(place.right() - m_nSpacing - metrics.horizontalAdvance(count));
      painter.setPen(countColor);
      painter.drawText(QRectF(place), count, QTextOption());
    }
  }
}

void QJXMetroWidget::mousePressEvent(QMouseEvent* event) { m_pPressed = PtToTile(event->pos()); }

void QJXMetroWidget::mouseReleaseEvent(QMouseEvent* event) {
  m_pReleased = PtToTile(event->pos());
  if (m_pReleased && m_pReleased == m_pPressed) emit tile_clicked(m_pReleased);
}

void QJXMetroWidget::mouseMoveEvent(QMouseEvent* event) {
  m_MousePos = event->pos() + QPoint(0, m_nScrollOffset);
  RecalcOnMouseMove();
}

void QJXMetroWidget::wheelEvent(QWheelEvent* event) {
  const int delta = event->angleDelta().y();
  // Small deltas add up to whole steps; a turn the other way starts afresh.
  if ((delta > 0 && m_nWheelRest < 0) || (delta < 0 && m_nWheelRest > 0)) m_nWheelRest = 0;
  m_nWheelRest += delta;
  const int steps = m_nWheelRest / 120;
  m_nWheelRest -= steps * 120;
  for (int i = 0; i < std::abs(steps); ++i)
    m_pScrollBar->triggerAction(steps > 0 ? QAbstractSlider::SliderSingleStepSub
                                          : QAbstractSlider::SliderSingleStepAdd);
  event->accept();
}

void QJXMetroWidget::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  m_pHovered = nullptr;
  update();
}

void QJXMetroWidget::paintEvent(QPaintEvent* event) {
  DrawTileList();
  event->accept();
}

void QJXMetroWidget::resizeEvent(QResizeEvent* event) {
  Recalclayout();
  m_pScrollBar->setGeometry(width() - m_nScrollBarWidth, 0, m_nScrollBarWidth, height());
  Recalclayout();
  QWidget::resizeEvent(event);
}

void QJXMetroWidget::on_vscroll_value_changed(int value) {
  m_nScrollOffset = value;
  Recalclayout();
  repaint();
}

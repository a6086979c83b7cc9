#include "private/ValuePictures.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionButton>

namespace jxkit {

QIcon CheckBoxIcon(bool checked) {
  QStyle* style = QApplication::style();
  QStyleOptionButton opt;
  opt.state = QStyle::State_Enabled | (checked ? QStyle::State_On : QStyle::State_Off);
  opt.palette = QApplication::palette();
  const int w = style->pixelMetric(QStyle::PM_IndicatorWidth, &opt);
  const int h = style->pixelMetric(QStyle::PM_IndicatorHeight, &opt);
  opt.rect = QRect(0, 0, w, h);
  QPixmap pixmap(w, h);
  pixmap.fill(Qt::transparent);
  {
    QPainter p(&pixmap);
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &opt, &p);
  }
  return QIcon(pixmap);
}

QIcon ColorIcon(const QColor& color) {
  const QPalette pal = QApplication::palette();
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  {
    QPainter p(&pixmap);
    for (int y = 0; y < 16; y += 4) {
      for (int x = 0; x < 16; x += 4) {
        p.fillRect(x, y, 4, 4,
                   ((x + y) / 4) % 2 ? pal.color(QPalette::Mid) : pal.color(QPalette::Light));
      }
    }
    p.fillRect(0, 0, 16, 16, color);
    p.setPen(pal.color(QPalette::Text));
    p.drawRect(0, 0, 15, 15);
  }
  return QIcon(pixmap);
}

QIcon FontIcon(const QFont& font) {
  QFont f = font;
  f.setPointSize(13);
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  {
    QPainter p(&pixmap);
    p.setFont(f);
    p.setPen(QApplication::palette().color(QPalette::Text));
    p.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("A"));
  }
  return QIcon(pixmap);
}

QString ColorText(const QColor& c) {
  return QStringLiteral("[%1, %2, %3] (%4)")
      .arg(c.red())
      .arg(c.green())
      .arg(c.blue())
      .arg(c.alpha());
}

}  // namespace jxkit

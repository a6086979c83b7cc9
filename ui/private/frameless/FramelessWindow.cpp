#include "FramelessWindow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include "NativeWindow.h"
#include "WindowStyles.h"

namespace jxui {

bool MakeFrameless(QWidget* window, Qt::WindowFlags extra) {
  // Added to the window's own flags: a window given a Qt parent stays a window of its own.
  window->setWindowFlags(window->windowFlags() | extra | Qt::FramelessWindowHint);
  constexpr uint32_t kBorder = 0x00800000;  // the thin-border window style
  const HWND handle = jxplatform::WindowHandle(window);
  JXModifyStyle(handle, 0, kBorder, 0);
  return (jxplatform::WindowStyle(handle, jxplatform::WindowStyleKind::Style) & kBorder) != 0;
}

namespace {

const char kFramelessStyleSheet[] = "QPushButton:!enabled{background-color: rgb(150, 150, 150);}";

// Applies the window's style sheet again whenever the application's palette changes.
class SkinFollower : public QObject {
 public:
  explicit SkinFollower(QWidget* window) : QObject(window) { window->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ApplicationPaletteChange && watched == parent()) {
      auto* window = static_cast<QWidget*>(watched);
      window->setStyleSheet(window->styleSheet());
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

void ApplyFramelessStyleSheet(QWidget* window) {
  window->setStyleSheet(QString::fromLatin1(kFramelessStyleSheet));
  new SkinFollower(window);
}

void PaintBorder(QWidget* window) {
  // The thin native border a window manager would draw, painted by the window itself.
  QPainter painter(window);
  painter.setPen(window->palette().color(QPalette::Mid));
  painter.drawRect(window->rect().adjusted(0, 0, -1, -1));
}

void MinimiseWindow(QWidget* window) {
  if ((window->windowFlags() & Qt::Tool) == Qt::Tool)
    window->hide();
  else
    window->showMinimized();
}

void RestoreWindow(QWidget* window, QTitleBar* bar) {
  if (!bar) return;
  QPoint pos;
  QSize size;
  bar->getRestoreInfo(pos, size);
  // Nothing was saved yet (restore before any maximise): leave the window as it is.
  if (!size.isValid()) return;
  window->setGeometry(QRect(pos, size));
}

void MaximiseWindow(QWidget* window, QTitleBar* bar) {
  if (bar) bar->saveRestoreInfo(window->pos(), window->size());
  CoverWorkArea(window, QGuiApplication::primaryScreen(), 3);
}

void CoverWorkArea(QWidget* window, QScreen* screen, int grow) {
  if (!window || !screen) return;
  window->setGeometry(screen->availableGeometry().adjusted(-grow, -grow, grow, grow));
}

QRect CenterRect(const QRect& area, float widthFactor, float heightFactor) {
  const int h = static_cast<int>(static_cast<float>(area.height()) * heightFactor);
  const int w = qMin(static_cast<int>(static_cast<float>(area.width()) * widthFactor), h * 16 / 9);
  const int x = (area.width() - w) / 2;
  const int y = (area.height() - h) / 3;
  return QRect(area.x() + x, area.y() + y, w, h);
}

void PlaceLayoutBelowTitleBar(QLayout* layout, QTitleBar* bar) {
  const int h = bar ? bar->titleHeight() : 0;
  layout->setContentsMargins(h / 2, h / 2 + h, h / 2, h / 2);
  if (bar) bar->raise();
}

}  // namespace jxui

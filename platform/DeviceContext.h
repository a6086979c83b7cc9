#pragma once
// The drawing handle and the small geometry types of the picture interfaces.
//
// HDC carries the QPainter that a draw goes to (the painter of a widget, a QImage or a
// printer), the way HWND carries a WId; a null HDC means "no device context": a draw through it
// paints nothing. The painter stays owned by whoever opened it.
//
// RECT, POINT and SIZE are plain structs with the familiar field names. A RECT's right and
// bottom are exclusive: the rectangle {0, 0, 10, 5} covers columns 0 to 9 and rows 0 to 4, is
// 10 x 5 and becomes QRect(0, 0, 10, 5). ToQRect and ToRECT are the only conversions; every
// caller goes through them, so the edge convention lives here and nowhere else.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <cstddef>
#include <cstdint>

class QPainter;

struct HDC {
  QPainter* painter = nullptr;

  constexpr HDC() noexcept = default;
  constexpr HDC(std::nullptr_t) noexcept {}
  constexpr explicit HDC(QPainter* p) noexcept : painter(p) {}

  constexpr explicit operator bool() const noexcept { return painter != nullptr; }
  friend constexpr bool operator==(HDC a, HDC b) noexcept { return a.painter == b.painter; }
  friend constexpr bool operator!=(HDC a, HDC b) noexcept { return a.painter != b.painter; }
};

struct RECT {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;   // exclusive
  int32_t bottom = 0;  // exclusive
};

struct POINT {
  int32_t x = 0;
  int32_t y = 0;
};

struct SIZE {
  int32_t cx = 0;
  int32_t cy = 0;
};

namespace jxplatform {

// Width and height as stored: negative when right < left or bottom < top.
constexpr int32_t RectWidth(const RECT& r) noexcept { return r.right - r.left; }
constexpr int32_t RectHeight(const RECT& r) noexcept { return r.bottom - r.top; }

// The same pixels with left <= right and top <= bottom. (QRect::normalized() is no substitute
// for a reversed RECT: its inclusive edges move the rectangle by one.)
constexpr RECT Normalized(const RECT& r) noexcept {
  return RECT{r.left < r.right ? r.left : r.right, r.top < r.bottom ? r.top : r.bottom,
              r.left < r.right ? r.right : r.left, r.top < r.bottom ? r.bottom : r.top};
}

// {l, t, r, b} <-> QRect(l, t, r - l, b - t). Normalise a RECT that may be reversed first.
inline QRect ToQRect(const RECT& r) {
  return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}
inline RECT ToRECT(const QRect& r) {
  return RECT{r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
}

inline QPoint ToQPoint(const POINT& p) { return QPoint(p.x, p.y); }
inline POINT ToPOINT(const QPoint& p) { return POINT{p.x(), p.y()}; }

inline QSize ToQSize(const SIZE& s) { return QSize(s.cx, s.cy); }
inline SIZE ToSIZE(const QSize& s) { return SIZE{s.width(), s.height()}; }

}  // namespace jxplatform

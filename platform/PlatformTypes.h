#pragma once
// The platform types that the library's interface carries. A host's native window handle is
// the WId of a top-level window here.
#include <QtGui/qwindowdefs.h>
#include <cstddef>

// The exported handle type: null (the default) or the WId of a window.
struct HWND {
  WId id = 0;

  constexpr HWND() noexcept = default;
  constexpr HWND(std::nullptr_t) noexcept {}
  constexpr explicit HWND(WId wid) noexcept : id(wid) {}

  constexpr explicit operator bool() const noexcept { return id != 0; }
  friend constexpr bool operator==(HWND a, HWND b) noexcept { return a.id == b.id; }
  friend constexpr bool operator!=(HWND a, HWND b) noexcept { return a.id != b.id; }
};

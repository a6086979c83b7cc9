#include "WindowStyles.h"

bool JXModifyStyle(HWND window, uint32_t remove, uint32_t add, uint32_t) {
  return jxplatform::ModifyWindowStyle(window, jxplatform::WindowStyleKind::Style, remove, add);
}

bool JXModifyStyleEx(HWND window, uint32_t remove, uint32_t add, uint32_t) {
  return jxplatform::ModifyWindowStyle(window, jxplatform::WindowStyleKind::ExStyle, remove, add);
}

uint32_t JXGetStyle(HWND window) {
  return jxplatform::WindowStyle(window, jxplatform::WindowStyleKind::Style);
}

uint32_t JXGetStyleEx(HWND window) {
  return jxplatform::WindowStyle(window, jxplatform::WindowStyleKind::ExStyle);
}

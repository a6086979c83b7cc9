#include "WindowStyles.h"

#include "NativeWindow.h"

bool JXModifyStyle(HWND window, uint32_t remove, uint32_t add, uint32_t) {
  return jxplatform::ModifyWindowStyle(window, jxplatform::WindowStyleKind::Style, remove, add);
}

bool JXModifyStyleEx(HWND window, uint32_t remove, uint32_t add, uint32_t) {
  return jxplatform::ModifyWindowStyle(window, jxplatform::WindowStyleKind::ExStyle, remove, add);
}

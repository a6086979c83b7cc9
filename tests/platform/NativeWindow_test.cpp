// What a port of the native-window seam must do: hand out and find window handles, enable,
// activate and parent windows of this process, keep per-window style records, and say when
// the windowing system cannot move a window itself.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QDialog>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <memory>

#include "NativeWindow.h"
#include "TestSupport.h"

using jxplatform::WindowStyleKind;

TEST(NativeWindow, HandlesNameTopLevelWindowsOfThisProcess) {
  QWidget window;
  auto* child = new QWidget(&window);
  const HWND handle = jxplatform::WindowHandle(child);
  ASSERT_TRUE(handle);
  EXPECT_EQ(handle, HWND(window.winId()));  // a child stands for its window
  EXPECT_EQ(jxplatform::FindWindowWidget(handle), &window);
  EXPECT_FALSE(jxplatform::WindowHandle(nullptr));
  EXPECT_EQ(jxplatform::FindWindowWidget(HWND()), nullptr);

  const HWND foreign(static_cast<WId>(0x7fff1234));
  EXPECT_EQ(jxplatform::FindWindowWidget(foreign), nullptr);
  EXPECT_FALSE(jxplatform::EnableNativeWindow(foreign, false));
  EXPECT_FALSE(jxplatform::ActivateNativeWindow(foreign));
  EXPECT_FALSE(jxplatform::ActivateNativeWindow(HWND()));

  EXPECT_TRUE(jxplatform::EnableNativeWindow(handle, false));
  EXPECT_FALSE(window.isEnabled());
  EXPECT_TRUE(jxplatform::EnableNativeWindow(handle, true));
  EXPECT_TRUE(window.isEnabled());
}

TEST(NativeWindow, TransientParentsFollowTheHostWindow) {
  QWidget host, dialog;
  host.winId();
  jxplatform::SetTransientParent(&dialog, jxplatform::WindowHandle(&host));
  ASSERT_NE(dialog.windowHandle(), nullptr);
  EXPECT_EQ(dialog.windowHandle()->transientParent(), host.windowHandle());
  jxplatform::SetTransientParent(&dialog, HWND());
  EXPECT_EQ(dialog.windowHandle()->transientParent(), nullptr);
  // A window is never its own transient parent.
  jxplatform::SetTransientParent(&host, jxplatform::WindowHandle(&host));
  EXPECT_EQ(host.windowHandle()->transientParent(), nullptr);
}

TEST(NativeWindow, ActivationReachesTheWindow) {
  QWidget window;
  window.show();
  EXPECT_TRUE(jxplatform::ActivateNativeWindow(jxplatform::WindowHandle(&window)));
  // The windowing system activates it a little later.
  EXPECT_TRUE(jxtest::WaitUntil(
      [&window] { return jxplatform::ActiveNativeWindow() == jxplatform::WindowHandle(&window); }));

  // A hidden window is not the active one, even when the windowing system's word that it was
  // activated comes in after it was hidden (here: a dialog that ends before that).
  QDialog brief;
  QTimer::singleShot(0, &brief, &QDialog::reject);
  brief.exec();
  QApplication::processEvents();
  ASSERT_FALSE(brief.isVisible());
  EXPECT_NE(jxplatform::ActiveNativeWindow(), jxplatform::WindowHandle(&brief));
}

TEST(NativeWindow, StyleRecordsArePerWindowAndGoWithIt) {
  auto window = std::make_unique<QWidget>();
  const HWND handle = jxplatform::WindowHandle(window.get());
  EXPECT_TRUE(jxplatform::ModifyWindowStyle(handle, WindowStyleKind::Style, 0, 0x00800000));
  EXPECT_FALSE(jxplatform::ModifyWindowStyle(handle, WindowStyleKind::Style, 0, 0x00800000));
  EXPECT_TRUE(jxplatform::ModifyWindowStyle(handle, WindowStyleKind::ExStyle, 0, 0x8));
  EXPECT_EQ(jxplatform::WindowStyle(handle, WindowStyleKind::Style), 0x00800000u);
  EXPECT_EQ(jxplatform::WindowStyle(handle, WindowStyleKind::ExStyle), 0x8u);
  window.reset();
  EXPECT_EQ(jxplatform::WindowStyle(handle, WindowStyleKind::Style), 0u);

  // A window of another process has its record in a table.
  const HWND foreign(static_cast<WId>(0x7fff4321));
  EXPECT_TRUE(jxplatform::ModifyWindowStyle(foreign, WindowStyleKind::Style, 0, 0x3));
  EXPECT_TRUE(jxplatform::ModifyWindowStyle(foreign, WindowStyleKind::Style, 0x1, 0));
  EXPECT_EQ(jxplatform::WindowStyle(foreign, WindowStyleKind::Style), 0x2u);
  EXPECT_FALSE(jxplatform::ModifyWindowStyle(HWND(), WindowStyleKind::Style, 0, 0x1));
  EXPECT_EQ(jxplatform::WindowStyle(HWND(), WindowStyleKind::Style), 0u);
}

TEST(NativeWindow, SystemMovesOnlyWhereTheWindowingSystemCan) {
  QWidget window;
  auto* child = new QWidget(&window);
  window.show();
  // The offscreen platform has no window manager; a child is never moved as a window.
  EXPECT_FALSE(jxplatform::StartSystemMove(&window));
  EXPECT_FALSE(jxplatform::StartSystemMove(child));
  EXPECT_FALSE(jxplatform::StartSystemMove(nullptr));
}

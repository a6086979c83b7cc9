#pragma once
// What the process needs before the host creates its QApplication, and keeps needing after.

namespace jxplatform {

// Prepares the process while the library loads: on a desktop whose logical resolution exceeds
// 240 dots per inch, Qt is asked to scale by 0.8 (QT_SCALE_FACTOR); the C library's locale
// becomes the user's default, with "C" numerics.
void PrepareProcess();

// Puts the C library's numeric category back to "C" (a new QApplication sets it to the user's).
void UseCNumerics();

}  // namespace jxplatform

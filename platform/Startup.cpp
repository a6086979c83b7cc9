#include "Startup.h"

#include <QByteArray>
#include <clocale>

#include "ScreenDpi.h"

namespace jxplatform {

void PrepareProcess() {
  const int dpi = ProbeLogicalDpi();
  if (static_cast<float>(dpi) / 96.0f > 2.5f) qputenv("QT_SCALE_FACTOR", "0.8");
  std::setlocale(LC_ALL, "");
  UseCNumerics();
}

void UseCNumerics() { std::setlocale(LC_NUMERIC, "C"); }

}  // namespace jxplatform

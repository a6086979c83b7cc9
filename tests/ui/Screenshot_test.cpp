// One screenshot per window through the demo host under Xvfb: the frameless windows must
// show their title bar (a pixel probe, not a comparison with a stored picture).
#include <gtest/gtest.h>

#include <QColor>
#include <QFileInfo>
#include <QImage>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include "TestSupport.h"

namespace {

struct Shot {
  const char* name;  // "" is the main window
  bool frameless;
};

const Shot kShots[] = {
    {"", true},          {"copymsg", true},   {"input", true},     {"rename", true},
    {"select", true},    {"waiting", true},   {"msglist", true},   {"addfolder", true},
    {"daterange", true}, {"fswatch", true},   {"language", true},  {"importrule", true},
    {"about", false},    {"msgerror", false}, {"msgok", false},    {"retry", false},
    {"yesno", false},    {"format", false},   {"failsave", false},
    {"propertypanel", true}, {"actionpanel", true},
    {"tilegrid", true},  {"widgets", true},
    {"modules", true},
    {"picture", true},  {"update", true},
    {"resize", true},   {"print", true},    {"crop", true},
};

bool Near(QRgb a, QColor b, int tol = 4) {
  return qAbs(qRed(a) - b.red()) <= tol && qAbs(qGreen(a) - b.green()) <= tol &&
         qAbs(qBlue(a) - b.blue()) <= tol;
}

}  // namespace

TEST(Screenshot, EveryWindowUnderXvfb) {
#ifndef JXDEMO_PATH
  GTEST_SKIP() << "the demo host is not built";
#else
  if (!jxtest::HaveProgram(QStringLiteral("Xvfb"))) GTEST_SKIP() << "Xvfb is not installed";
  // Each shot under an X server of its own, which picks a free display itself.
  const QString withXvfb = QStringLiteral(JXTEST_SOURCE_DIR "/support/run-with-xvfb.sh");
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  qputenv("QT_QPA_PLATFORM", "xcb");
  const QColor darkWindow(45, 45, 48);  // the default skin's window colour
  for (const Shot& shot : kShots) {
    const QString name = QString::fromLatin1(shot.name);
    const QString file = dir.filePath((name.isEmpty() ? QStringLiteral("main") : name) + ".png");
    QStringList args{QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1280x800x24"),
                     QStringLiteral("--"), QStringLiteral(JXDEMO_PATH)};
    if (!name.isEmpty()) args << QStringLiteral("--open") << name;
    args << QStringLiteral("--screenshot") << file;
    QByteArray out;
    const int rc = jxtest::RunProgram(withXvfb, args, &out, 60000);
    ASSERT_EQ(rc, 0) << shot.name << ": " << out.toStdString();
    QImage image(file);
    ASSERT_FALSE(image.isNull()) << shot.name;
    image = image.convertToFormat(QImage::Format_RGB32);
    EXPECT_GT(image.width(), 100) << shot.name;
    EXPECT_GT(image.height(), 60) << shot.name;

    const QRegularExpression re(QStringLiteral("titlebar (\\d+)"));
    const auto m = re.match(QString::fromUtf8(out));
    ASSERT_TRUE(m.hasMatch()) << out.toStdString();
    const int bar = m.captured(1).toInt();
    if (!shot.frameless) {
      // A native-captioned box: something is drawn, not a blank picture.
      QSet<QRgb> colours;
      for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7) colours.insert(image.pixel(x, y));
      EXPECT_GT(colours.size(), 3) << shot.name;
      continue;
    }
    ASSERT_GT(bar, 8) << shot.name;
    // The bar's background along its top rows, away from the icon, title and buttons, is the
    // skin's window colour; the content just below the bar is not.
    int onBar = 0, probes = 0;
    for (int i = 1; i <= 9; ++i) {
      const int x = image.width() * (40 + i * 4) / 100;
      for (int y : {1, 2}) {
        ++probes;
        if (Near(image.pixel(x, y), darkWindow)) ++onBar;
      }
    }
    EXPECT_GE(onBar, probes * 3 / 4) << shot.name << " title bar not drawn";
    const QRgb below = image.pixel(image.width() / 2, bar + 3);
    EXPECT_FALSE(Near(below, darkWindow, 1)) << shot.name;
  }
#endif
}

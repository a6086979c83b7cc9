// The range slider: values and their signals, handle places, drags and painting.
#include <gtest/gtest.h>

#include <QImage>
#include <QMouseEvent>
#include <climits>
#include <string>
#include <vector>

#include "QRangeSlider.h"
#include "UiTestUtil.h"

using namespace jxuitest;

namespace {

// Every signal of the slider, in order, as text.
struct Log {
  std::vector<std::string> calls;
  explicit Log(QRangeSlider* s) {
    QObject::connect(s, &QRangeSlider::lowerValueChanged,
                     [this](int v) { calls.push_back("lower " + std::to_string(v)); });
    QObject::connect(s, &QRangeSlider::upperValueChanged,
                     [this](int v) { calls.push_back("upper " + std::to_string(v)); });
    QObject::connect(s, &QRangeSlider::rangeChanged, [this](int a, int b) {
      calls.push_back("range " + std::to_string(a) + " " + std::to_string(b));
    });
    QObject::connect(s, &QRangeSlider::ReleaseSlide, [this](bool l, bool u) {
      calls.push_back(std::string("release ") + (l ? "L" : "-") + (u ? "U" : "-"));
    });
  }
  std::vector<std::string> take() { return std::exchange(calls, {}); }
};

using Calls = std::vector<std::string>;

void Press(QWidget* w, int x) {
  QMouseEvent e(QEvent::MouseButtonPress, QPointF(x, w->height() / 2), Qt::LeftButton,
                Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}
void Move(QWidget* w, int x) {
  QMouseEvent e(QEvent::MouseMove, QPointF(x, w->height() / 2), Qt::NoButton, Qt::LeftButton,
                Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}
void Release(QWidget* w, int x) {
  QMouseEvent e(QEvent::MouseButtonRelease, QPointF(x, w->height() / 2), Qt::LeftButton,
                Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

// 234 pixels wide: handles of 15, a usable length of 200, so one pixel is half a value of 0..100.
struct Slider {
  QRangeSlider s;
  Log log{&s};
  Slider(int lower = 25, int upper = 75, int width = 234) {
    s.resize(width, 30);
    s.setLower(lower);
    s.setUpper(upper);
    s.RecalcRect();
  }
  std::pair<int, int> values() const { return {s.GetLowerValue(), s.GetUpperValue()}; }
};

QColor At(const QImage& image, QPointF logical) {
  return image.pixelColor((logical * image.devicePixelRatio()).toPoint());
}

int WhitePixels(const QImage& image, const QRectF& r) {
  int n = 0;
  for (int y = static_cast<int>(r.top()) + 1; y < r.bottom() - 1; ++y)
    for (int x = static_cast<int>(r.left()) + 1; x < r.right() - 1; ++x)
      if (At(image, QPointF(x, y)) == QColor(Qt::white)) ++n;
  return n;
}

}  // namespace

TEST(QRangeSlider, ValuesAndTheirSignals) {
  QRangeSlider s;
  Log log(&s);
  EXPECT_EQ(s.GetMinimun(), 0);
  EXPECT_EQ(s.GetMaximun(), 100);
  // A minimum above the maximum swaps them.
  s.setMinimum(150);
  EXPECT_EQ(log.take(), (Calls{"lower 100", "upper 150", "range 100 150"}));
  EXPECT_EQ(s.GetMinimun(), 100);
  EXPECT_EQ(s.GetMaximun(), 150);
  EXPECT_EQ(s.GetLowerValue(), 100);
  EXPECT_EQ(s.GetUpperValue(), 150);
  s.setMaximum(20);
  EXPECT_EQ(log.take(), (Calls{"lower 20", "upper 100", "range 20 100"}));
  // SetRange: the range asked for, one signal for each value that changed.
  const struct {
    int minimum, maximum;
    Calls calls;
    int lower, upper;
  } ranges[] = {
      {0, 100, {"lower 0", "range 0 100"}, 0, 100},
      {200, 300, {"lower 200", "upper 300", "range 200 300"}, 200, 300},
      {200, 300, {}, 200, 300},
      {250, 150, {"lower 150", "upper 250", "range 150 250"}, 150, 250},
      {-50, 250, {"lower -50", "range -50 250"}, -50, 250},
  };
  for (const auto& r : ranges) {
    s.SetRange(r.minimum, r.maximum);
    EXPECT_EQ(log.take(), r.calls) << r.minimum << " " << r.maximum;
    EXPECT_EQ(std::make_pair(s.GetMinimun(), s.GetMaximun()), std::make_pair(r.lower, r.upper));
    EXPECT_EQ(std::make_pair(s.GetLowerValue(), s.GetUpperValue()),
              std::make_pair(r.lower, r.upper));
  }
  // Handles moved inside an unchanged range go back to its ends.
  s.setLower(0);
  s.setUpper(100);
  s.SetRange(-50, 250);
  EXPECT_EQ(log.take(), (Calls{"lower -50", "upper 250"}));
  s.SetRange(0, 100);
  log.take();

  // Clamped to the range, signalled even when unchanged.
  s.setLowerValue(-5);
  s.setLowerValue(0);
  s.setUpperValue(500);
  EXPECT_EQ(log.take(), (Calls{"lower 0", "lower 0", "upper 100"}));
  // Never past the other handle.
  s.setUpperValue(40);
  s.setLowerValue(60);
  EXPECT_EQ(log.take(), (Calls{"upper 40", "lower 40"}));
  s.setUpperValue(10);
  EXPECT_EQ(s.GetUpperValue(), 40);
  log.take();
  s.setLower(-1);
  s.setUpper(1000);
  EXPECT_TRUE(log.take().empty());
  EXPECT_EQ(s.GetLowerValue(), 0);
  EXPECT_EQ(s.GetUpperValue(), 100);

  // The whole int range: its span does not fit 32 bits.
  s.SetRange(INT_MIN, INT_MAX);
  s.resize(234, 30);
  s.setLowerValue(0);
  s.RecalcRect();
  EXPECT_NEAR(s.LowerHandleRect().left(), 102, 1);
  EXPECT_EQ(s.UpperHandleRect().left(), 200 + 2 + 15);
}

TEST(QRangeSlider, HandlePlaces) {
  Slider t;
  EXPECT_EQ(t.s.validLength(), 200);
  EXPECT_EQ(t.s.LowerHandleRect(), QRectF(52, 0, 15, 30));
  EXPECT_EQ(t.s.UpperHandleRect(), QRectF(167, 0, 15, 30));
  EXPECT_EQ(t.s.SpanRect(), QRectF(67.5, 0, 99, 30));
  EXPECT_EQ(t.s.handleRect(10), QRectF(10, 0, 15, 30));
  t.s.resize(234, 50);
  t.s.RecalcRect();
  EXPECT_EQ(t.s.LowerHandleRect().top(), 10);

  // An empty range keeps both handles at the start of the track.
  t.s.SetRange(50, 50);
  t.s.RecalcRect();
  EXPECT_EQ(t.s.LowerHandleRect().left(), 2);
  EXPECT_EQ(t.s.UpperHandleRect().left(), 2 + 15);
}

TEST(QRangeSlider, DragTheLowerHandle) {
  Slider t;
  Press(&t.s, 60);  // on the handle, where it already is: no change
  EXPECT_TRUE(t.log.take().empty());
  Move(&t.s, 110);
  EXPECT_EQ(t.values(), std::make_pair(50, 75));
  // Past the upper handle it stops at the upper value.
  Move(&t.s, 200);
  EXPECT_EQ(t.values(), std::make_pair(75, 75));
  Move(&t.s, -50);  // past the start
  EXPECT_EQ(t.values(), std::make_pair(0, 75));
  Release(&t.s, -50);
  EXPECT_EQ(t.log.take(), (Calls{"lower 50", "lower 75", "lower 0", "release L-"}));
  // Moves without the button do nothing.
  Move(&t.s, 150);
  EXPECT_EQ(t.values(), std::make_pair(0, 75));

  // A press off the handle's middle moves it, and says so.
  Slider p;
  Press(&p.s, 66);
  EXPECT_EQ(p.values(), std::make_pair(28, 75));
  EXPECT_EQ(p.log.take(), (Calls{"lower 28"}));
}

TEST(QRangeSlider, DragTheUpperHandle) {
  Slider t;
  Press(&t.s, 175);
  EXPECT_TRUE(t.log.take().empty());
  Move(&t.s, 300);  // past the end
  EXPECT_EQ(t.values(), std::make_pair(25, 100));
  Move(&t.s, 60);  // onto the lower handle: it stops at the lower value
  EXPECT_EQ(t.values(), std::make_pair(25, 25));
  Move(&t.s, 130);
  EXPECT_EQ(t.values(), std::make_pair(25, 53));
  Release(&t.s, 130);
  EXPECT_EQ(t.log.take(), (Calls{"upper 100", "upper 25", "upper 53", "release -U"}));
}

TEST(QRangeSlider, DragTheSpan) {
  Slider t;
  Press(&t.s, 120);
  Move(&t.s, 140);  // 20 pixels, 10 values
  EXPECT_EQ(t.values(), std::make_pair(35, 85));
  EXPECT_EQ(t.log.take(), (Calls{"upper 85", "lower 35"}));
  Move(&t.s, 400);  // to the end, keeping its width
  EXPECT_EQ(t.values(), std::make_pair(50, 100));
  t.log.take();
  Move(&t.s, 500);  // at the end it moves nothing
  EXPECT_TRUE(t.log.take().empty());
  Move(&t.s, 0);
  EXPECT_EQ(t.values(), std::make_pair(0, 50));
  t.log.take();
  Move(&t.s, -100);
  EXPECT_TRUE(t.log.take().empty());
  Release(&t.s, -100);
  EXPECT_EQ(t.log.take(), (Calls{"release LU"}));

  // A slow drag, one pixel at a time (half a value each), still moves the span.
  Slider slow;
  Press(&slow.s, 120);
  for (int x = 121; x <= 140; ++x) Move(&slow.s, x);
  EXPECT_EQ(slow.values(), std::make_pair(35, 85));
  // A press outside the handles and the span starts nothing.
  Slider none(0, 50);
  Press(&none.s, 220);
  Move(&none.s, 100);
  Release(&none.s, 100);
  EXPECT_TRUE(none.log.take().empty());
}

TEST(QRangeSlider, NoTrackLengthMovesNothing) {
  for (int width : {34, 20}) {
    Slider t(0, 100, width);
    ASSERT_LE(t.s.validLength(), 0);
    Press(&t.s, 5);
    Move(&t.s, 30);
    Release(&t.s, 30);
    EXPECT_EQ(t.values(), std::make_pair(0, 100)) << width;
  }
}

TEST(QRangeSlider, Painting) {
  Slider t(0, 61000, 434);
  t.s.SetRange(0, 120000);
  t.s.setLower(0);
  t.s.setUpper(61000);
  t.s.show();
  ProcessEvents(20);
  QImage shot = t.s.grab().toImage();
  t.s.RecalcRect();
  const QRectF span = t.s.SpanRect(), lower = t.s.LowerHandleRect(), upper = t.s.UpperHandleRect();
  EXPECT_EQ(At(shot, span.topLeft() + QPointF(3, 3)), QColor(30, 144, 255));
  EXPECT_EQ(At(shot, lower.topLeft() + QPointF(2, 2)), QColor(250, 250, 250));
  EXPECT_EQ(At(shot, upper.topLeft() + QPointF(2, 2)), QColor(250, 250, 250));
  EXPECT_EQ(At(shot, QPointF(upper.right() + 20, 15)), QColor(208, 208, 208));  // the track
  // The handles carry their icons.
  EXPECT_NE(At(shot, lower.center()), QColor(250, 250, 250));
  // The span's length, 01:01, in white.
  EXPECT_GT(WhitePixels(shot, span), 10);

  // No text for an empty span or the whole range.
  for (auto values : {std::make_pair(30000, 30000), std::make_pair(0, 120000)}) {
    t.s.setLower(values.first);
    t.s.setUpper(values.second);
    shot = t.s.grab().toImage();
    t.s.RecalcRect();
    EXPECT_EQ(WhitePixels(shot, t.s.SpanRect()), 0) << values.second;
  }

  // Disabled, the span turns dark gray.
  t.s.setLower(0);
  t.s.setUpper(61000);
  t.s.setEnabled(false);
  shot = t.s.grab().toImage();
  t.s.RecalcRect();
  EXPECT_EQ(At(shot, t.s.SpanRect().topLeft() + QPointF(3, 3)), QColor(Qt::darkGray));
}

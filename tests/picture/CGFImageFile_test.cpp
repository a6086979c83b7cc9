// The picture object: fitted and filled draws (exact rectangles into a QImage), the zoom-in,
// the animation clock, the thumbnail cache and ClearSmallImage against a drawing thread.
#include <gtest/gtest.h>

#include <QPainter>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <climits>
#include <thread>

#include "CGFImageFile.h"
#include "FileTestUtil.h"
#include "PictureFixtures.h"
#include "PictureTestUtil.h"

using jxplatform::ToQRect;
using jxtest::PaintedBounds;
using jxtest::SameRgb;
using jxtest::Wide;

namespace {

// Reaches the object's own state.
struct Picture : CGFImageFile {
  using CGFImageFile::m_nFrameIndex;
  using CGFImageFile::m_nLoadingSteps;
  using CGFImageFile::m_small;
  using CGFImageFile::Release;
  using CGFImageFile::TryClaim;
  bool Load(const QString& path) { return LoadFile(Wide(path).c_str()); }
};

class PictureObject : public jxtest::PictureFolderTest {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(Folder().isValid());
    ASSERT_TRUE(jxtest::Convert({"-size", "100x50", "xc:red", "PNG24:" + Path("wide.png")}));
    ASSERT_TRUE(jxtest::MakeQuadrants(Path("quad.png")));
    for (int delay : {0, 5, 20}) {
      ASSERT_TRUE(jxtest::Convert({"-size", "16x12", "-delay", QString::number(delay), "xc:red",
                                   "xc:lime", "xc:blue", Path(QString("anim%1.gif").arg(delay))}));
    }
    QStringList many{"-size", "400x300"};
    for (int i = 0; i < 25; ++i) many << QString("xc:rgb(%1,0,0)").arg(i * 10);
    ASSERT_TRUE(jxtest::Convert(many << Path("many.gif")));
  }
};

// Draws into a white canvas and returns it.
template <typename Draw>
QImage Paint(int w, int h, Draw draw) {
  QImage canvas = jxtest::WhiteCanvas(w, h);
  QPainter painter(&canvas);
  draw(HDC(&painter));
  painter.end();
  return canvas;
}

// Steps the zoom-in to its end, so that the frames play.
void FinishLoading(Picture& p) {
  while (p.m_nLoadingSteps > 0) p.DrawAutoFit(HDC(), RECT{0, 0, 10, 10}, nullptr, true, false);
}

}  // namespace

TEST_F(PictureObject, AutoFitDrawsTheFittedRectangle) {
  Picture p;
  ASSERT_TRUE(p.Load(Path("wide.png")));  // 100 x 50
  struct Row {
    RECT area;
    bool enlarge;
    QRect drawn;
  } rows[] = {
      {{0, 0, 400, 400}, false, QRect(150, 175, 100, 50)},
      {{0, 0, 400, 400}, true, QRect(0, 100, 400, 200)},
      {{20, 30, 420, 430}, true, QRect(20, 130, 400, 200)},
      {{0, 0, 40, 400}, false, QRect(0, 190, 40, 20)},  // shrunk whatever enlarge says
      {{0, 0, 400, 30}, true, QRect(170, 0, 60, 30)},
      {{400, 400, 0, 0}, false, QRect(550, 575, 100, 50)},  // the area's left and top are kept
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << r.area.right << "x" << r.area.bottom << " " << r.enlarge);
    RECT drawn{};
    const QImage canvas =
        Paint(440, 440, [&](HDC dc) { p.DrawAutoFit(dc, r.area, &drawn, false, r.enlarge); });
    EXPECT_EQ(ToQRect(drawn), r.drawn);
    if (r.drawn.right() < 440) EXPECT_EQ(PaintedBounds(canvas), r.drawn);
  }
}

TEST_F(PictureObject, FullSupportFillsOrFitsTheArea) {
  Picture p;
  ASSERT_TRUE(p.Load(Path("quad.png")));  // 80 x 60
  struct Row {
    RECT area;
    QRect painted;
  } rows[] = {
      {{0, 0, 400, 400}, QRect(0, 50, 400, 300)},  // room for all of it: fitted, not cut
      {{0, 0, 40, 40}, QRect(0, 0, 40, 40)},       // covered, centre cut
      {{10, 10, 160, 50}, QRect(10, 10, 150, 40)},
      {{0, 0, 80, 60}, QRect(0, 0, 80, 60)},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << r.area.right << "x" << r.area.bottom);
    const QImage canvas = Paint(400, 400, [&](HDC dc) { p.DrawFullSupport(dc, r.area, false); });
    EXPECT_EQ(PaintedBounds(canvas), r.painted);
  }
  // The centre cut of a 40 x 40 area: the middle of the picture, where the four colours meet.
  const QImage canvas = Paint(40, 40, [&](HDC dc) {
    p.DrawFullSupport(dc, RECT{0, 0, 40, 40}, false);
  });
  EXPECT_TRUE(SameRgb(canvas.pixel(2, 2), jxtest::kQuadTopLeft, 40));
  EXPECT_TRUE(SameRgb(canvas.pixel(37, 37), jxtest::kQuadBottomRight, 40));
}

TEST_F(PictureObject, LoadingAnimationGrowsOverEightDraws) {
  Picture p;
  ASSERT_TRUE(p.Load(Path("wide.png")));
  EXPECT_FALSE(p.IsNeedAnimate());
  p.EnableLoadingAnimate();
  EXPECT_TRUE(p.IsNeedAnimate());
  // D is (0, 100)-(400, 300): each side is inset by s x (400 / 8) / 2 and s x (200 / 8) / 2.
  for (int s = 7; s >= 0; --s) {
    SCOPED_TRACE(s);
    RECT drawn{};
    const QImage canvas = Paint(400, 400, [&](HDC dc) {
      p.DrawAutoFit(dc, RECT{0, 0, 400, 400}, &drawn, true, true);
    });
    const QRect expected(QPoint(s * 50 / 2, 100 + s * 25 / 2),
                         QPoint(400 - s * 50 / 2 - 1, 300 - s * 25 / 2 - 1));
    EXPECT_EQ(ToQRect(drawn), expected);
    EXPECT_EQ(PaintedBounds(canvas), expected);
  }
  EXPECT_FALSE(p.IsNeedAnimate());
  // The same zoom in the filling draw, over the area.
  p.EnableLoadingAnimate();
  const QImage canvas = Paint(400, 400, [&](HDC dc) {
    p.DrawFullSupport(dc, RECT{0, 0, 400, 400}, true);
  });
  EXPECT_EQ(PaintedBounds(canvas), QRect(175, 175, 50, 50));
}

TEST_F(PictureObject, ElapseTimeRunsTheLoadingStepsAndTheFrameDelays) {
  Picture still;
  ASSERT_TRUE(still.Load(Path("wide.png")));
  EXPECT_FALSE(still.ElapseTime(1000));  // animation is off
  still.EnableLoadingAnimate();
  EXPECT_FALSE(still.ElapseTime(40));
  EXPECT_TRUE(still.ElapseTime(1));
  EXPECT_FALSE(still.ElapseTime(39));
  EXPECT_TRUE(still.ElapseTime(1));
  FinishLoading(still);
  EXPECT_FALSE(still.ElapseTime(5000));  // a still picture has no frames to time

  struct Row {
    const char* file;
    int frameMs;
  } rows[] = {{"anim0.gif", 100}, {"anim5.gif", 100}, {"anim20.gif", 200}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.file);
    Picture p;
    ASSERT_TRUE(p.Load(Path(r.file)));
    ASSERT_TRUE(p.IsAnimateFile());
    p.EnableLoadingAnimate();
    FinishLoading(p);
    EXPECT_TRUE(p.IsNeedAnimate());
    EXPECT_FALSE(p.ElapseTime(r.frameMs));  // exactly one frame's time is not yet enough
    EXPECT_TRUE(p.ElapseTime(1));
    EXPECT_FALSE(p.ElapseTime(r.frameMs - 1));
    EXPECT_TRUE(p.ElapseTime(1));
    EXPECT_FALSE(p.ElapseTime(0));
  }
}

TEST_F(PictureObject, FramesAdvanceWithTimeNotWithRepaints) {
  Picture p;
  ASSERT_TRUE(p.Load(Path("anim20.gif")));
  p.EnableLoadingAnimate();
  FinishLoading(p);
  auto shown = [&] {
    const QImage canvas = Paint(16, 12, [&](HDC dc) {
      p.DrawAutoFit(dc, RECT{0, 0, 16, 12}, nullptr, true, false);
    });
    return QColor(canvas.pixel(8, 6));
  };
  const QColor first = shown();
  EXPECT_EQ(shown(), first);  // repaints alone show the same frame
  EXPECT_EQ(shown(), first);
  ASSERT_TRUE(p.ElapseTime(201));
  const QColor second = shown();
  EXPECT_NE(second, first);
  EXPECT_EQ(shown(), second);
  ASSERT_TRUE(p.ElapseTime(201));
  ASSERT_TRUE(p.ElapseTime(201));  // two steps due before the next paint
  EXPECT_EQ(shown(), first);       // three frames: two on from the second is the first again
}

TEST_F(PictureObject, TheThumbnailIsReusedAndDroppedWhenThePictureChanges) {
  Picture p;
  ASSERT_TRUE(p.Load(Path("quad.png")));
  const RECT small{0, 0, 40, 30};
  auto draw = [&] {
    return Paint(40, 30, [&](HDC dc) { p.DrawAutoFit(dc, small, nullptr, false, false); });
  };
  draw();
  ASSERT_TRUE(p.m_small.image);
  const CVXImage* thumbnail = p.m_small.image.get();
  EXPECT_EQ(thumbnail->GetWidth(), 40);
  draw();
  EXPECT_EQ(p.m_small.image.get(), thumbnail);  // same size: the same thumbnail
  // Without a device context nothing is drawn, but the thumbnail is built.
  p.DrawAutoFit(HDC(), RECT{0, 0, 20, 15}, nullptr, false, false);
  EXPECT_EQ(p.m_small.image->GetWidth(), 40);  // one at least as large is kept
  p.DrawAutoFit(HDC(), RECT{0, 0, 60, 45}, nullptr, false, false);
  EXPECT_EQ(p.m_small.image->GetWidth(), 60);

  // An operation on the picture: the next draw shows the new pixels, not the old thumbnail.
  EXPECT_TRUE(SameRgb(draw().pixel(1, 1), jxtest::kQuadTopLeft, 30));
  ASSERT_TRUE(p.Flip(false, true));
  EXPECT_TRUE(SameRgb(draw().pixel(1, 1), jxtest::kQuadBottomLeft, 30));
  // A write through GetBits as well (stored row 0 is drawn at the bottom).
  for (int y = 0; y < 4; ++y) std::fill_n(p.GetBits(y), p.GetWidth() * 3, uint8_t(0));
  EXPECT_TRUE(SameRgb(draw().pixel(20, 29), Qt::black, 80));
  // Loading and closing free it at once.
  ASSERT_TRUE(p.Load(Path("wide.png")));
  EXPECT_FALSE(p.m_small.image);
  draw();
  ASSERT_TRUE(p.m_small.image);
  p.Close();
  EXPECT_FALSE(p.m_small.image);
}

TEST_F(PictureObject, AnEmptyPictureOrAreaDrawsNothing) {
  Picture p;
  RECT drawn{1, 1, 1, 1};
  QImage canvas = Paint(50, 50, [&](HDC dc) {
    p.DrawAutoFit(dc, RECT{5, 6, 45, 46}, &drawn, true, true);
    p.DrawFullSupport(dc, RECT{5, 6, 45, 46}, true);
  });
  EXPECT_TRUE(PaintedBounds(canvas).isNull());
  EXPECT_EQ(ToQRect(drawn), QRect(5, 6, 0, 0));
  ASSERT_TRUE(p.Load(Path("wide.png")));
  canvas = Paint(50, 50, [&](HDC dc) {
    p.DrawAutoFit(dc, RECT{5, 6, 5, 46}, &drawn, false, true);
    p.DrawFullSupport(dc, RECT{5, 6, 45, 6}, false);
  });
  EXPECT_TRUE(PaintedBounds(canvas).isNull());
  EXPECT_FALSE(p.m_small.image);
}

TEST_F(PictureObject, CopiesHaveTheirOwnThumbnails) {
  auto source = std::make_unique<Picture>();
  ASSERT_TRUE(source->Load(Path("quad.png")));
  source->m_nHostValue1 = 42;
  source->m_strText = L"label";
  source->m_HostBlock[47] = 7;
  source->DrawAutoFit(HDC(), RECT{0, 0, 40, 30}, nullptr, false, false);
  ASSERT_TRUE(source->m_small.image);

  Picture copy;
  static_cast<CGFImageFile&>(copy) = *source;
  EXPECT_FALSE(copy.m_small.image);
  EXPECT_EQ(copy.m_nHostValue1, 42);
  EXPECT_EQ(copy.m_HostBlock[47], 7);
  EXPECT_STREQ(copy.m_strText.c_str(), L"label");
  CGFImageFile constructed(*source);
  source.reset();  // both copies live on without it
  const QImage a = Paint(40, 30, [&](HDC dc) {
    copy.DrawAutoFit(dc, RECT{0, 0, 40, 30}, nullptr, false, false);
  });
  const QImage b = Paint(40, 30, [&](HDC dc) {
    constructed.DrawAutoFit(dc, RECT{0, 0, 40, 30}, nullptr, false, false);
  });
  EXPECT_TRUE(SameRgb(a.pixel(1, 1), jxtest::kQuadTopLeft, 30));
  EXPECT_EQ(a, b);
  ASSERT_TRUE(copy.m_small.image);
  // Assigning over an object frees its thumbnail.
  Picture other;
  ASSERT_TRUE(other.Load(Path("wide.png")));
  static_cast<CGFImageFile&>(copy) = other;
  EXPECT_FALSE(copy.m_small.image);
  EXPECT_EQ(copy.GetWidth(), 100);
}

TEST_F(PictureObject, CopiesCarryEveryFieldButTheThumbnailAndTheFlag) {
  Picture source;
  ASSERT_TRUE(source.Load(Path("anim20.gif")));
  std::fill_n(source.m_HostBlock, 48, uint8_t(0x5a));
  source.m_nHostValue1 = -1;
  source.m_strText = L"text";
  source.m_nHostValue2 = INT64_MAX;
  source.m_nHostInts[0] = 3;
  source.m_nHostInts[1] = -4;
  source.m_bHostFlag = false;
  source.m_bTransparent = false;
  source.EnableLoadingAnimate();
  source.DrawAutoFit(HDC(), RECT{0, 0, 10, 10}, nullptr, true, false);  // one step used
  source.m_nFrameIndex = 2;
  source.DrawAutoFit(HDC(), RECT{0, 0, 8, 6}, nullptr, false, false);
  ASSERT_TRUE(source.m_small.image);
  ASSERT_TRUE(source.TryClaim());  // a draw holds the source's thumbnail meanwhile

  auto expectSame = [&](const Picture& copy) {
    EXPECT_TRUE(std::equal(copy.m_HostBlock, copy.m_HostBlock + 48, source.m_HostBlock));
    EXPECT_EQ(copy.m_nHostValue1, -1);
    EXPECT_STREQ(copy.m_strText.c_str(), L"text");
    EXPECT_EQ(copy.m_nHostValue2, INT64_MAX);
    EXPECT_EQ(copy.m_nHostInts[0], 3);
    EXPECT_EQ(copy.m_nHostInts[1], -4);
    EXPECT_FALSE(copy.m_bHostFlag);
    EXPECT_FALSE(copy.m_bTransparent);
    EXPECT_TRUE(copy.m_bAnimate);
    EXPECT_EQ(copy.m_nLoadingSteps, 7);
    EXPECT_EQ(copy.m_nFrameIndex, 2);
    EXPECT_EQ(copy.GetNumFrames(), 3);
    EXPECT_TRUE(copy.GetRetreiveAllFrames());
    EXPECT_FALSE(copy.m_small.image);
    EXPECT_FALSE(copy.m_small.busy);
  };
  const Picture constructed(source);
  expectSame(constructed);
  Picture assigned;
  assigned.DrawAutoFit(HDC(), RECT{0, 0, 8, 6}, nullptr, false, false);
  assigned = source;
  expectSame(assigned);
  source.Release();

  // Assigning an object to itself keeps its thumbnail.
  const CVXImage* thumbnail = source.m_small.image.get();
  Picture& self = source;
  source = self;
  EXPECT_EQ(source.m_small.image.get(), thumbnail);
}

TEST_F(PictureObject, StateQueriesAndThePreviewResample) {
  Picture still, anim, alpha;
  ASSERT_TRUE(still.Load(Path("wide.png")));
  ASSERT_TRUE(anim.Load(Path("many.gif")));
  ASSERT_TRUE(jxtest::Convert({"-size", "4x4", "xc:rgba(0,0,0,0.5)", Path("alpha.png")}));
  ASSERT_TRUE(alpha.Load(Path("alpha.png")));
  EXPECT_FALSE(still.IsAnimateFile());
  EXPECT_TRUE(anim.IsAnimateFile());
  EXPECT_FALSE(anim.IsNeedAnimate());  // not until EnableLoadingAnimate
  EXPECT_FALSE(still.IsTransparent());
  EXPECT_TRUE(alpha.IsTransparent());
  alpha.m_bTransparent = false;
  EXPECT_FALSE(alpha.IsTransparent());

  ASSERT_TRUE(still.ResampleToPreview());
  EXPECT_EQ(still.GetWidth(), 512);
  EXPECT_EQ(still.GetHeight(), 256);
  ASSERT_EQ(anim.GetNumFrames(), 25);
  ASSERT_TRUE(anim.ResampleToPreview());
  EXPECT_EQ(anim.GetNumFrames(), CGFImageFile::m_AniFileMaxFrames);
  EXPECT_EQ(anim.GetFrame(19)->GetWidth(), 171);
  EXPECT_EQ(anim.GetFrame(19)->GetHeight(), CGFImageFile::m_AniFileThumbHeight);
}

TEST_F(PictureObject, ThinPicturesAndExtremeAreasStayWithinTheCaps) {
  // 1 x 60000 and 20000 x 2 are small files whose covering scales are gigabytes.
  jxtest::WriteBytes(Path("tall.png"), jxtest::BlackPng(1, 60000));
  jxtest::WriteBytes(Path("flat.png"), jxtest::BlackPng(20000, 2));
  for (const char* name : {"tall.png", "flat.png"}) {
    SCOPED_TRACE(name);
    Picture p;
    ASSERT_TRUE(p.Load(Path(name)));
    const int w = p.GetWidth();
    EXPECT_FALSE(p.ResampleToPreview());
    EXPECT_EQ(p.GetWidth(), w);
    // The filling draw cannot keep such a cover as its thumbnail: it paints the picture itself.
    const QImage canvas = Paint(500, 500, [&](HDC dc) {
      p.DrawFullSupport(dc, RECT{0, 0, 500, 500}, false);
    });
    EXPECT_EQ(PaintedBounds(canvas), QRect(0, 0, 500, 500));
    EXPECT_TRUE(SameRgb(canvas.pixel(250, 250), Qt::black));
    EXPECT_FALSE(p.m_small.image);
  }

  // The whole coordinate plane as the area: both draws centre on the origin, which the painter
  // moves to the canvas's centre.
  Picture p;
  ASSERT_TRUE(p.Load(Path("wide.png")));  // 100 x 50
  const RECT plane{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
  auto paintCentred = [&](auto draw) {
    return Paint(400, 400, [&](HDC dc) {
      dc.painter->translate(200, 200);
      draw(dc);
    });
  };
  RECT drawn{};
  QImage canvas = paintCentred([&](HDC dc) { p.DrawAutoFit(dc, plane, &drawn, false, false); });
  EXPECT_EQ(ToQRect(drawn), QRect(-50, -25, 100, 50));
  EXPECT_EQ(PaintedBounds(canvas), QRect(150, 175, 100, 50));
  canvas = paintCentred([&](HDC dc) { p.DrawFullSupport(dc, plane, false); });
  EXPECT_EQ(PaintedBounds(canvas), QRect(0, 0, 400, 400));
  p.EnableLoadingAnimate();
  canvas = paintCentred([&](HDC dc) {
    p.DrawAutoFit(dc, plane, &drawn, true, true);
    p.DrawFullSupport(dc, plane, true);
  });
  EXPECT_EQ(PaintedBounds(canvas), QRect(0, 0, 400, 400));
}

TEST_F(PictureObject, ClearSmallImageWaitsForTheDrawThatHoldsTheThumbnail) {
  Picture p;
  ASSERT_TRUE(p.Load(Path("quad.png")));
  p.DrawAutoFit(HDC(), RECT{0, 0, 40, 30}, nullptr, false, false);
  ASSERT_TRUE(p.TryClaim());  // a draw in progress
  // Meanwhile a draw on this thread cannot claim the thumbnail and paints the picture itself.
  const QImage canvas = Paint(40, 30, [&](HDC dc) {
    p.DrawAutoFit(dc, RECT{0, 0, 40, 30}, nullptr, false, false);
  });
  EXPECT_EQ(PaintedBounds(canvas), QRect(0, 0, 40, 30));
  std::atomic<bool> cleared{false};
  std::thread clearer([&] {
    p.ClearSmallImage();
    cleared = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  EXPECT_FALSE(cleared);
  EXPECT_TRUE(p.m_small.image);  // untouched while held
  p.Release();
  clearer.join();
  EXPECT_TRUE(cleared);
  EXPECT_FALSE(p.m_small.image);
  EXPECT_FALSE(p.m_small.busy);
}

namespace {

// A thread that draws the picture until it is destroyed, rebuilding thumbnails at changing
// sizes, with a pause after each pair of draws (none: it claims the thumbnail again at once).
class DrawingThread {
 public:
  DrawingThread(Picture& p, std::chrono::microseconds pause)
      : thread_([this, &p, pause] {
          QImage canvas(80, 60, QImage::Format_ARGB32_Premultiplied);
          QPainter painter(&canvas);
          for (int i = 0; !stop_; ++i) {
            const int w = 20 + i % 40;
            p.DrawAutoFit(HDC(&painter), RECT{0, 0, w, w}, nullptr, false, false);
            p.DrawFullSupport(HDC(&painter), RECT{0, 0, w, w / 2 + 1}, false);
            ++draws_;
            if (pause.count() > 0) std::this_thread::sleep_for(pause);
          }
        }) {}
  ~DrawingThread() { Stop(); }
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  int Draws() const { return draws_; }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<int> draws_{0};
  std::thread thread_;
};

}  // namespace

TEST_F(PictureObject, ClearSmallImageReturnsWhileAThreadDrawsWithoutPause) {
  // The drawer holds the thumbnail nearly all the time: it lets go and claims it again at once.
  // Each clear must still come through within a draw or so; the bound is for a loaded machine
  // and stops the drawer when it runs out.
  Picture p;
  ASSERT_TRUE(p.Load(Path("quad.png")));
  DrawingThread drawer(p, std::chrono::microseconds(0));
  while (drawer.Draws() < 10) std::this_thread::yield();
  auto clears = std::async(std::launch::async, [&] {
    for (int i = 0; i < 20; ++i) p.ClearSmallImage();
  });
  const bool done = clears.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
  drawer.Stop();
  clears.wait();
  EXPECT_TRUE(done) << "ClearSmallImage did not get the thumbnail from a busy drawer";
  EXPECT_FALSE(p.m_small.busy);
}

TEST_F(PictureObject, ClearSmallImageAgainstADrawingThread) {
  // A drawing thread rebuilds thumbnails at changing sizes while this one frees them; under the
  // address sanitizer a thumbnail freed while drawn is a use after free.
  Picture p;
  ASSERT_TRUE(p.Load(Path("quad.png")));
  DrawingThread drawer(p, std::chrono::microseconds(200));
  int clears = 0;
  while (clears < 300 || drawer.Draws() < 300) {
    p.ClearSmallImage();
    ++clears;
  }
  drawer.Stop();
  EXPECT_FALSE(p.m_small.busy);
}

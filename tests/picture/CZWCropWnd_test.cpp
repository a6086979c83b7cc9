// The crop widget and the crop dialog: the first rectangle, handle drags, Reset, and the crop
// button of the print dialog that stores the margins and opens them again.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>

#include "CDlgCropOption.h"
#include "CZWCropWnd.h"
#include "tests/picture/PrintTestUtil.h"

using namespace jxprinttest;
using jxuitest::Child;

namespace {

QString Picture4000x3000() {
  const QString path = FolderPath("wide4000.png");
  if (!QFile::exists(path)) jxtest::Convert({"-size", "4000x3000", "xc:gray", path});
  return path;
}

// A pointer move with the left button held (QTest's own move goes through the cursor, which
// the offscreen platform does not track).
void MoveTo(QWidget* w, QPoint pos) {
  QMouseEvent move(QEvent::MouseMove, pos, w->mapToGlobal(pos), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(w, &move);
}

void DragOn(QWidget* w, QPoint from, QPoint to) {
  QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, from);
  MoveTo(w, to);
  QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, to);
}

// A crop widget of the dialog's size over a 300 x 400 picture, cropping to 3 x 2 (wide).
struct CropFixture {
  CZWCropWnd wnd;
  CropFixture(double aspectW, double aspectH) {
    const std::wstring path = SolidPicture("lime").toStdWString();
    wnd.m_Image.LoadFile(path.c_str());
    wnd.m_Image.Convert24To32(nullptr);
    wnd.m_dAspectWidth = aspectW;
    wnd.m_dAspectHeight = aspectH;
    wnd.resize(401, 381);
    wnd.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&wnd));
    wnd.repaint();  // places the handles
  }
  void Drag(QPoint from, QPoint to) {
    DragOn(&wnd, from, to);
    wnd.repaint();
  }
};

QPoint Corner(const QRectF& r, int i) {
  const QPointF c[4] = {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()};
  return c[i].toPoint();
}

}  // namespace

TEST(CropWnd, OpensOnTheLargestCentredRectangleOfTheShape) {
  CropFixture f(3, 2);
  const QRectF p = f.wnd.m_rcPicture, c = f.wnd.m_rcCrop;
  // 300 x 400 in 401 x 381: as high as the widget allows (its height less one), centred across.
  EXPECT_EQ(p.top(), 0);
  EXPECT_EQ(p.height(), 380);
  EXPECT_EQ(p.width(), 285);
  EXPECT_EQ(p.left(), (400 - 285) / 2);
  // As wide as the picture, 3:2, centred down.
  EXPECT_EQ(c.left(), p.left());
  EXPECT_EQ(c.right(), p.right());
  EXPECT_NEAR(c.height(), c.width() * 2 / 3, 1);
  EXPECT_NEAR(c.top() - p.top(), p.bottom() - c.bottom(), 1);
  EXPECT_TRUE(f.wnd.testAttribute(Qt::WA_MouseTracking));
}

TEST(CropWnd, HandlesAndHits) {
  CropFixture f(3, 2);
  const QRectF c = f.wnd.m_rcCrop;
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(f.wnd.m_rcHandles[i].size(), QSize(16, 16));
    EXPECT_EQ(f.wnd.HitTest(Corner(c, i)), i);
  }
  EXPECT_EQ(f.wnd.HitTest(c.center().toPoint()), 4);
  EXPECT_EQ(f.wnd.HitTest(QPoint(1, 1)), -1);
}

TEST(CropWnd, DraggingTheCornersKeepsTheShapeAndTheOppositeCorner) {
  CropFixture f(3, 2);
  const double a = 3.0 / 2.0;
  // Top-left 40 to the right: narrower, the bottom-right corner stays.
  const QRectF start = f.wnd.m_rcCrop;
  f.Drag(Corner(start, 0), Corner(start, 0) + QPoint(40, 0));
  QRectF c = f.wnd.m_rcCrop;
  EXPECT_DOUBLE_EQ(c.width(), start.width() - 40);
  EXPECT_DOUBLE_EQ(c.height(), c.width() / a);
  EXPECT_EQ(c.bottomRight(), start.bottomRight());
  // Bottom-right 40 to the left, then 10 to the right and 50 up: 10 wider, 10 / a taller;
  // the vertical move does nothing and the top-left corner stays.
  f.Drag(Corner(c, 2), Corner(c, 2) - QPoint(40, 0));
  const QRectF before = f.wnd.m_rcCrop;
  EXPECT_EQ(before.topLeft(), c.topLeft());
  EXPECT_DOUBLE_EQ(before.width(), c.width() - 40);
  f.Drag(Corner(before, 2), Corner(before, 2) + QPoint(10, -50));
  c = f.wnd.m_rcCrop;
  EXPECT_DOUBLE_EQ(c.width(), before.width() + 10);
  EXPECT_DOUBLE_EQ(c.height(), before.height() + 10 / a);
  EXPECT_EQ(c.topLeft(), before.topLeft());
  // Past the picture's edge: the rectangle stays where it was.
  const QRectF kept = f.wnd.m_rcCrop;
  f.Drag(Corner(kept, 2), Corner(kept, 2) + QPoint(200, 0));
  EXPECT_EQ(f.wnd.m_rcCrop, kept);
  // Collapsing it is refused too.
  f.Drag(Corner(kept, 0), Corner(kept, 0) + QPoint(int(kept.width()) + 5, 0));
  EXPECT_EQ(f.wnd.m_rcCrop, kept);
}

TEST(CropWnd, MovingInsideThePicture) {
  CropFixture f(1, 1);
  QRectF c = f.wnd.m_rcCrop;
  f.Drag(Corner(c, 0), Corner(c, 0) + QPoint(60, 0));  // smaller first
  c = f.wnd.m_rcCrop;
  const QPoint inside = c.center().toPoint();
  f.Drag(inside, inside + QPoint(-20, 15));
  EXPECT_EQ(f.wnd.m_rcCrop, c.translated(-20, 15));
  // Not out of the picture.
  c = f.wnd.m_rcCrop;
  f.Drag(c.center().toPoint(), c.center().toPoint() + QPoint(0, -1000));
  EXPECT_EQ(f.wnd.m_rcCrop, c);
  // The right button drags nothing.
  QTest::mousePress(&f.wnd, Qt::RightButton, Qt::NoModifier, c.center().toPoint());
  MoveTo(&f.wnd, c.center().toPoint() + QPoint(5, 5));
  EXPECT_EQ(f.wnd.m_rcCrop, c);
}

TEST(CropWnd, PreviousMarginsAndReset) {
  CZWCropWnd wnd;
  const std::wstring path = SolidPicture("lime").toStdWString();
  wnd.m_Image.LoadFile(path.c_str());
  wnd.m_dAspectWidth = 1;
  wnd.m_dAspectHeight = 1;
  wnd.m_dPrevLeft = 0.1;
  wnd.m_dPrevTop = 0.2;
  wnd.m_dPrevRight = 0.3;
  wnd.m_dPrevBottom = 0.4;
  wnd.m_nPrevCropped = 1;
  wnd.resize(401, 381);
  wnd.show();
  double l, t, r, b;
  ASSERT_TRUE(wnd.CropMargins(&l, &t, &r, &b));
  EXPECT_NEAR(l, 0.1, 1e-12);
  EXPECT_NEAR(t, 0.2, 1e-12);
  EXPECT_NEAR(r, 0.3, 1e-12);
  EXPECT_NEAR(b, 0.4, 1e-12);
  // Reset: the largest centred square, whatever was handed over.
  wnd.ResetCropRect();
  ASSERT_TRUE(wnd.CropMargins(&l, &t, &r, &b));
  EXPECT_NEAR(l, 0, 1e-12);
  EXPECT_NEAR(r, 0, 1e-12);
  EXPECT_NEAR(t, b, 0.01);
  EXPECT_NEAR(wnd.m_rcCrop.width(), wnd.m_rcCrop.height(), 1);
}

TEST(CropWnd, NoPictureNoMargins) {
  CZWCropWnd wnd;
  wnd.m_dAspectWidth = 3;
  wnd.m_dAspectHeight = 4;
  wnd.resize(401, 381);
  wnd.show();
  wnd.repaint();
  double l = -1, t = -1, r = -1, b = -1;
  EXPECT_FALSE(wnd.CropMargins(&l, &t, &r, &b));
  EXPECT_EQ(l, -1);
}

// ---- The crop button of the print dialog

namespace {

class CropFlowTest : public ::testing::Test {
 protected:
  void Open(const QStringList& files) {
    printer = A4Printer(FolderPath("crop-flow.pdf"));
    dlg = PreparedDialog(printer.get(), files);
  }
  // Clicks Crop; `inDialog` runs on the crop dialog, which is then accepted (or cancelled).
  void Crop(std::function<void(CDlgCropOption*, CZWCropWnd*)> inDialog, bool accept = true) {
    jxuitest::WhenModal([inDialog, accept](QWidget* w) {
      auto* crop = qobject_cast<CDlgCropOption*>(w);
      ASSERT_NE(crop, nullptr);
      EXPECT_TRUE(QTest::qWaitForWindowExposed(crop));
      crop->GetCropWnd()->repaint();
      inDialog(crop, crop->GetCropWnd());
      Child<QDialogButtonBox>(w, "buttonBox")
          ->button(accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)
          ->click();
    });
    Child<QPushButton>(dlg.get(), "m_BtnCrop")->click();
  }
  std::unique_ptr<QPrinter> printer;
  std::unique_ptr<CZWPrintDialog> dlg;
};

}  // namespace

TEST_F(CropFlowTest, PhotoShapeOnAWidePicture) {
  Open({Picture4000x3000()});
  ChooseSize(dlg.get(), 0, 5);  // 3.5 x 4.5 cm
  // The row's arithmetic from the picture's own 3000 pixels across (the spin boxes already
  // show 3.5 x 4.5, so nothing recomputes it afterwards).
  dlg->m_nPhotoPixelWidth = 3000;
  dlg->m_nPhotoPixelHeight = 4000;
  dlg->m_dPhotoWidth = 3.5;
  dlg->m_dPhotoHeight = 4.5;
  dlg->PortraitLandscapeSize();
  EXPECT_NEAR(dlg->m_dPrintDPI, 2177.14, 1e-9);
  EXPECT_EQ(dlg->m_nPhotoPixelWidth, 2999);
  EXPECT_EQ(dlg->m_nPhotoPixelHeight, 3857);
  Crop([](CDlgCropOption* d, CZWCropWnd* w) {
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Crop"));
    EXPECT_EQ(w->m_dAspectWidth, 2999);
    EXPECT_EQ(w->m_Image.GetWidth(), 3000);  // upright
    const QRectF p = w->m_rcPicture, c = w->m_rcCrop;
    EXPECT_EQ(c.left(), p.left());
    EXPECT_EQ(c.right(), p.right());
    EXPECT_NEAR(c.height(), c.width() * 3857 / 2999, 1);
    EXPECT_NEAR(c.top() - p.top(), p.bottom() - c.bottom(), 1);
  });
  const ST_PRINT_CROP* record = dlg->m_CropList.GetDataAt(0);
  EXPECT_TRUE(record->cropped);
  EXPECT_NEAR(record->left, 0, 1e-12);
  EXPECT_NEAR(record->right, 0, 1e-12);
  EXPECT_NEAR(record->top, record->bottom, 0.01);
}

TEST_F(CropFlowTest, ReopeningShowsTheStoredRectangleWithoutDrift) {
  Open({SolidPicture("red")});
  ChooseSize(dlg.get(), 0, 8);  // 5 x 7 cm
  QRectF chosen;
  Crop([&chosen](CDlgCropOption*, CZWCropWnd* w) {
    const QRectF c = w->m_rcCrop;
    DragOn(w, Corner(c, 0), Corner(c, 0) + QPoint(37, 0));
    chosen = w->m_rcCrop;
  });
  ASSERT_TRUE(dlg->m_CropList.GetDataAt(0)->cropped);
  for (int round = 0; round < 3; ++round) {
    QRectF shown;
    Crop([&shown](CDlgCropOption*, CZWCropWnd* w) { shown = w->m_rcCrop; });
    EXPECT_NEAR(shown.left(), chosen.left(), 1e-9) << round;
    EXPECT_NEAR(shown.top(), chosen.top(), 1e-9) << round;
    EXPECT_NEAR(shown.right(), chosen.right(), 1e-9) << round;
    EXPECT_NEAR(shown.bottom(), chosen.bottom(), 1e-9) << round;
  }
  // Cancel changes nothing; Reset and OK store the whole shape again.
  const ST_PRINT_CROP before = *dlg->m_CropList.GetDataAt(0);
  Crop([](CDlgCropOption*, CZWCropWnd* w) { w->ResetCropRect(); }, false);
  EXPECT_EQ(dlg->m_CropList.GetDataAt(0)->left, before.left);
  Crop([](CDlgCropOption* d, CZWCropWnd*) { Child<QPushButton>(d, "m_BtnReset")->click(); });
  EXPECT_LT(dlg->m_CropList.GetDataAt(0)->left, before.left);
}

TEST_F(CropFlowTest, EachFileHasItsOwnRecord) {
  Open({SolidPicture("red"), SolidPicture("lime"), FolderPath("missing.png")});
  ChooseSize(dlg.get(), 0, 1);  // a page per file
  ASSERT_EQ(dlg->m_CropList.GetCount(), 3);
  dlg->m_nCurPage = 2;
  Crop([](CDlgCropOption*, CZWCropWnd* w) {
    // The second file is shown.
    EXPECT_EQ(QColor(w->m_Image.GetBits(0)[2], w->m_Image.GetBits(0)[1], w->m_Image.GetBits(0)[0]),
              QColor(0, 255, 0));
    const QRectF c = w->m_rcCrop;
    DragOn(w, Corner(c, 2), Corner(c, 2) - QPoint(30, 0));
  });
  EXPECT_FALSE(dlg->m_CropList.GetDataAt(0)->cropped);
  EXPECT_TRUE(dlg->m_CropList.GetDataAt(1)->cropped);
  EXPECT_GT(dlg->m_CropList.GetDataAt(1)->right, 0);
  // The third file cannot be read: accepting stores nothing (no margins of an empty picture).
  dlg->m_nCurPage = 3;
  Crop([](CDlgCropOption*, CZWCropWnd* w) { EXPECT_FALSE(w->m_Image.IsValid()); });
  EXPECT_FALSE(dlg->m_CropList.GetDataAt(2)->cropped);
  EXPECT_EQ(dlg->m_CropList.GetDataAt(2)->left, 0);
}

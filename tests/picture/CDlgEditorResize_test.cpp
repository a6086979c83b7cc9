// The resize dialog: unit conversions and their ranges, the resolution units, keeping the aspect
// and what CJXCore::ShowDlgResize hands back.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <functional>

#include "CDlgEditorResize.h"
#include "CJXCore.h"
#include "tests/ui/UiTestUtil.h"

using namespace jxuitest;

namespace {

QDoubleSpinBox* Spin(QWidget* w, const char* name) { return Child<QDoubleSpinBox>(w, name); }
QComboBox* Combo(QWidget* w, const char* name) { return Child<QComboBox>(w, name); }
QPushButton* OkButton(QWidget* w) {
  return Child<QDialogButtonBox>(w, "buttonBox")->button(QDialogButtonBox::Ok);
}

// A dialog as CJXCore::ShowDlgResize prepares it.
struct Prepared {
  CDlgEditorResize dlg;
  Prepared(int width, int height, double dpi, bool keep) {
    dlg.m_nStartWidth = width;
    dlg.m_nStartHeight = height;
    dlg.m_dWidth = width;
    dlg.m_dHeight = height;
    dlg.m_dResolution = dpi;
    dlg.m_bKeepAspect = keep;
    dlg.InitValue();
  }
};

struct Result {
  int rc, width, height, dpi, keep;
};

// Runs the dialog through the core object; `edit` works on the modal dialog, then `finish`
// ("ok" or "cancel") ends it.
Result RunResize(int width, int height, int dpi, int keep, std::function<void(QWidget*)> edit,
                 bool ok) {
  WhenModal([edit, ok](QWidget* w) {
    edit(w);
    QDialogButtonBox* box = Child<QDialogButtonBox>(w, "buttonBox");
    box->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
  });
  Result r{0, width, height, dpi, keep};
  r.rc = gJXCore.ShowDlgResize(&r.width, &r.height, &r.dpi, &r.keep, 0, HWND());
  return r;
}

}  // namespace

TEST(ResizeDialog, FormAndTexts) {
  CDlgEditorResize dlg;
  EXPECT_EQ(dlg.objectName(), QStringLiteral("CDlgEditorResize"));
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Resize"));
  EXPECT_EQ(Combo(&dlg, "combo_pixels")->count(), 3);
  EXPECT_EQ(Combo(&dlg, "combo_pixels")->itemText(2), QStringLiteral("inches"));
  EXPECT_EQ(Combo(&dlg, "combo_DPI")->itemText(1), QStringLiteral("pixels/cm"));
  EXPECT_EQ(Child<QCheckBox>(&dlg, "check_preserve")->text(),
            QStringLiteral("Preserve aspect ratio"));
  EXPECT_EQ(OkButton(&dlg)->text(), QStringLiteral("Ok"));
  EXPECT_EQ(Spin(&dlg, "spin_width")->decimals(), 0);
  EXPECT_EQ(Spin(&dlg, "spin_width")->maximum(), 20000);
}

// 800 x 600 at 72 pixels per inch in every size unit, with each unit's own range (the largest
// pixel size, 20000, in that unit), under both resolution units.
TEST(ResizeDialog, SizeUnitsAndTheirRanges) {
  struct Row {
    int resUnit;
    int sizeUnit;
    double width, height, maximum;
    int decimals;
  } rows[] = {
      {0, 2, 11.11, 8.33, 277.78, 2},   // 800 / 72
      {0, 1, 28.22, 21.17, 705.56, 2},  // 800 / (72 / 2.539999918)
      {0, 0, 800, 600, 20000, 0},
      {1, 2, 11.11, 8.33, 277.78, 2},  // the same through 28.3465 pixels per centimetre
      {1, 1, 28.22, 21.17, 705.56, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message()
                 << "resolution unit " << row.resUnit << ", size unit " << row.sizeUnit);
    Prepared p(800, 600, 72, false);
    Combo(&p.dlg, "combo_DPI")->setCurrentIndex(row.resUnit);
    Combo(&p.dlg, "combo_pixels")->setCurrentIndex(row.sizeUnit);
    EXPECT_NEAR(Spin(&p.dlg, "spin_width")->value(), row.width, 1e-9);
    EXPECT_NEAR(Spin(&p.dlg, "spin_height")->value(), row.height, 1e-9);
    EXPECT_NEAR(Spin(&p.dlg, "spin_width")->maximum(), row.maximum, 1e-9);
    EXPECT_EQ(Spin(&p.dlg, "spin_height")->decimals(), row.decimals);
  }
}

TEST(ResizeDialog, UnitRoundTripsComeBackToThePixels) {
  for (int path : {1, 2}) {
    Prepared p(800, 600, 72, false);
    Combo(&p.dlg, "combo_pixels")->setCurrentIndex(path);
    Combo(&p.dlg, "combo_pixels")->setCurrentIndex(3 - path);  // the other length unit
    Combo(&p.dlg, "combo_pixels")->setCurrentIndex(0);
    EXPECT_EQ(Spin(&p.dlg, "spin_width")->value(), 800) << path;
    EXPECT_EQ(Spin(&p.dlg, "spin_height")->value(), 600) << path;
  }
}

TEST(ResizeDialog, ResolutionUnitKeepsTheExactResolution) {
  Prepared p(800, 600, 72, false);
  Combo(&p.dlg, "combo_DPI")->setCurrentIndex(1);
  EXPECT_NEAR(p.dlg.m_dResolution, 72 / 2.539999918, 1e-12);
  EXPECT_NEAR(Spin(&p.dlg, "spin_DPI")->value(), 28.35, 1e-9);  // shown rounded
  Combo(&p.dlg, "combo_DPI")->setCurrentIndex(0);
  EXPECT_NEAR(p.dlg.m_dResolution, 72, 1e-12);
  EXPECT_EQ(p.dlg.DotsPerInch(), 72);
  // A resolution the user types is taken as typed.
  Spin(&p.dlg, "spin_DPI")->setValue(300);
  EXPECT_EQ(p.dlg.m_dResolution, 300);
}

TEST(ResizeDialog, KeepAspect) {
  // The caller asks to keep the aspect from the start: the fields show its size, not a square.
  Prepared p(800, 600, 72, true);
  EXPECT_EQ(Spin(&p.dlg, "spin_width")->value(), 800);
  EXPECT_EQ(Spin(&p.dlg, "spin_height")->value(), 600);
  EXPECT_TRUE(Child<QCheckBox>(&p.dlg, "check_preserve")->isChecked());
  Spin(&p.dlg, "spin_width")->setValue(400);
  EXPECT_EQ(Spin(&p.dlg, "spin_height")->value(), 300);
  Spin(&p.dlg, "spin_height")->setValue(150);
  EXPECT_EQ(Spin(&p.dlg, "spin_width")->value(), 200);
  // In centimetres the partner gets two decimals.
  Combo(&p.dlg, "combo_pixels")->setCurrentIndex(1);
  Spin(&p.dlg, "spin_width")->setValue(10);
  EXPECT_NEAR(Spin(&p.dlg, "spin_height")->value(), 7.5, 1e-9);
  // Without it the fields are independent.
  Child<QCheckBox>(&p.dlg, "check_preserve")->setChecked(false);
  Spin(&p.dlg, "spin_width")->setValue(20);
  EXPECT_NEAR(Spin(&p.dlg, "spin_height")->value(), 7.5, 1e-9);
}

TEST(ResizeDialog, ZeroSizesAndResolutionsAreRefused) {
  Prepared p(800, 600, 72, false);
  EXPECT_TRUE(OkButton(&p.dlg)->isEnabled());
  Spin(&p.dlg, "spin_width")->setValue(0);
  EXPECT_FALSE(OkButton(&p.dlg)->isEnabled());
  Spin(&p.dlg, "spin_width")->setValue(1);
  EXPECT_TRUE(OkButton(&p.dlg)->isEnabled());
  // 0.01 cm is less than half a pixel at 72 per inch.
  Combo(&p.dlg, "combo_pixels")->setCurrentIndex(1);
  Spin(&p.dlg, "spin_height")->setValue(0.01);
  EXPECT_FALSE(OkButton(&p.dlg)->isEnabled());
  // No resolution of 0 can be typed, and a caller that knows none starts at 72.
  EXPECT_EQ(Spin(&p.dlg, "spin_DPI")->minimum(), 1);
  Prepared unknown(800, 600, 0, false);
  EXPECT_EQ(unknown.dlg.m_dResolution, 72);
  EXPECT_EQ(unknown.dlg.DotsPerInch(), 72);
}

// What ShowDlgResize hands back after OK: always pixels, whatever units the dialog showed.
TEST(ResizeDialog, ShowDlgResizeHandsBackPixels) {
  struct Row {
    const char* what;
    int dpi, keep;
    std::function<void(QWidget*)> edit;
    int width, height;
  } rows[] = {
      {"10 x 10 cm at 72 pixels per inch", 72, 0,
       [](QWidget* w) {
         Combo(w, "combo_pixels")->setCurrentIndex(1);
         Spin(w, "spin_width")->setValue(10);
         Spin(w, "spin_height")->setValue(10);
       },
       283, 283},
      // Shown as 28.22 x 21.17 cm and accepted: the same pixels come back.
      {"shown in centimetres", 72, 0,
       [](QWidget* w) { Combo(w, "combo_pixels")->setCurrentIndex(1); }, 800, 600},
      {"per centimetre and in inches", 72, 1,
       [](QWidget* w) {
         Combo(w, "combo_DPI")->setCurrentIndex(1);
         Combo(w, "combo_pixels")->setCurrentIndex(2);
       },
       800, 600},
      {"keeping the aspect with a width of 400", 96, 1,
       [](QWidget* w) { Spin(w, "spin_width")->setValue(400); }, 400, 300},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const Result r = RunResize(800, 600, row.dpi, row.keep, row.edit, true);
    EXPECT_EQ(r.rc, 1);
    EXPECT_EQ(r.width, row.width);
    EXPECT_EQ(r.height, row.height);
    EXPECT_EQ(r.dpi, row.dpi);  // the resolution comes back per inch
    EXPECT_EQ(r.keep, row.keep);
  }
}

TEST(ResizeDialog, CancelLeavesEveryValue) {
  const Result r = RunResize(
      800, 600, 72, 1,
      [](QWidget* w) {
        Spin(w, "spin_width")->setValue(100);
        Child<QCheckBox>(w, "check_preserve")->setChecked(false);
        Combo(w, "combo_DPI")->setCurrentIndex(1);
      },
      false);
  EXPECT_EQ(r.rc, 0);
  EXPECT_EQ(r.width, 800);
  EXPECT_EQ(r.height, 600);
  EXPECT_EQ(r.dpi, 72);
  EXPECT_EQ(r.keep, 1);
}

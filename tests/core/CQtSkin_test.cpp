// Skins: the palette table of every skin, the title-bar sheets, the stored setting, the
// registered classes and the Fusion style.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QVBoxLayout>
#include <memory>

#include "CCfg.h"
#include "CQtSkin.h"
#include "ZWDialog.h"
#include "ZWMainWindow.h"

namespace {

QColor C(int r, int g, int b) { return QColor(r, g, b); }

struct SkinRow {
  int skin;
  QColor main, window, base, text, button, highlight;
  bool dark;
  const char* sheet;
};

std::vector<SkinRow> Rows() {
  const QColor k1Window = C(45, 45, 48);
  std::vector<SkinRow> rows = {
      {0, C(216, 216, 216), C(240, 240, 240), C(251, 251, 251), C(100, 100, 100), C(250, 250, 250),
       C(230, 230, 230), false, "TitleBar"},
      {1, C(128, 128, 128), k1Window, C(53, 53, 53), C(228, 228, 228), C(53, 53, 53),
       k1Window.lighter(105), true, "TitleBarD"},
      {2, C(245, 140, 198), C(255, 200, 230), C(255, 210, 240), C(230, 113, 184), C(255, 200, 230),
       C(255, 200, 230).lighter(105), false, "TitleBar"},
      {3, C(225, 187, 111), C(242, 213, 154), C(255, 225, 175), C(180, 150, 80), C(250, 225, 170),
       C(242, 213, 154).lighter(105), false, "TitleBar"},
      {4, C(154, 221, 171), C(201, 241, 211), C(210, 244, 218), C(72, 147, 92), C(210, 244, 218),
       C(201, 241, 211).lighter(105), false, "TitleBar"},
      {5, C(130, 179, 244), C(150, 190, 230), C(187, 216, 255), C(40, 160, 255), C(187, 216, 255),
       C(150, 190, 230).lighter(105), false, "TitleBar"},
      {6, C(146, 118, 240), C(189, 170, 253), C(200, 185, 255), C(100, 80, 180), C(197, 180, 253),
       C(189, 170, 253).lighter(105), false, "TitleBar"},
  };
  // Other numbers: the dark palette with the light sheet.
  for (int other : {7, 100, -2}) {
    SkinRow r = rows[1];
    r.skin = other;
    r.sheet = "TitleBar";
    rows.push_back(r);
  }
  return rows;
}

TEST(QtSkin, PaletteOfEverySkin) {
  CQtSkin skin;
  for (const SkinRow& r : Rows()) {
    SCOPED_TRACE(r.skin);
    skin.ChangeSkin(r.skin);
    EXPECT_EQ(skin.GetCurSkin(), r.skin);
    EXPECT_EQ(skin.m_MainColor, r.main);
    EXPECT_EQ(skin.m_MainColorDark, r.main.darker(115));
    EXPECT_EQ(skin.m_WindowColor, r.window);
    EXPECT_EQ(skin.m_TextColor, r.text);
    const QColor ink = r.dark ? C(240, 240, 240) : QColor(Qt::black);
    const struct {
      QPalette::ColorRole role;
      QColor colour;
    } roles[] = {
        {QPalette::Window, r.base},
        {QPalette::WindowText, ink},
        {QPalette::Base, r.base.lighter(110)},
        {QPalette::ToolTipBase, r.dark ? QColor(Qt::black) : QColor(Qt::white)},
        {QPalette::ToolTipText, r.dark ? QColor(Qt::white) : QColor(Qt::black)},
        {QPalette::Text, r.dark ? QColor(Qt::white) : QColor(Qt::black)},
        {QPalette::Button, r.button},
        {QPalette::ButtonText, ink},
        {QPalette::Highlight, r.highlight},
        {QPalette::HighlightedText, r.dark ? QColor(Qt::white) : QColor(Qt::black)},
        {QPalette::AlternateBase, r.base.lighter(115)},
        {QPalette::BrightText, ink.lighter(120)},
        {QPalette::Dark, r.base.darker(115)},
        {QPalette::Mid, QColor(Qt::gray)},
        {QPalette::Light, QColor(Qt::lightGray)},
    };
    for (const auto& role : roles) {
      SCOPED_TRACE(role.role);
      EXPECT_EQ(skin.GetColor(role.role), role.colour);
      for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        EXPECT_EQ(skin.m_Palette.color(g, role.role), role.colour);
    }
    QString expected;
    ASSERT_TRUE(skin.LoadStyleSheet(r.sheet, expected));
    EXPECT_EQ(skin.GetStyleSheet(), expected);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), r.base);
  }
}

TEST(QtSkin, StyleSheets) {
  CQtSkin skin;
  QString light, dark;
  ASSERT_TRUE(skin.LoadStyleSheet("TitleBar", light));
  ASSERT_TRUE(skin.LoadStyleSheet("TitleBarD", dark));
  for (const char* button : {"ButtonMin", "ButtonMax", "ButtonRestore", "ButtonClose"}) {
    EXPECT_TRUE(light.contains(QLatin1String(button)));
    EXPECT_TRUE(dark.contains(QLatin1String(button)));
  }
  EXPECT_TRUE(light.contains(QStringLiteral("url(:/res/Skin/svg/close.svg)")));
  EXPECT_TRUE(dark.contains(QStringLiteral("url(:/res/Skin/svg/Dark/close.svg)")));
  EXPECT_TRUE(light.contains(QStringLiteral("rgb(190, 190, 190)")));
  EXPECT_TRUE(dark.contains(QStringLiteral("rgb(90, 90, 90)")));
  EXPECT_TRUE(light.contains(QStringLiteral("rgb(232, 17, 35)")) &&
              dark.contains(QStringLiteral("rgb(232, 17, 35)")));
  QString unchanged = QStringLiteral("keep");
  EXPECT_FALSE(skin.LoadStyleSheet("Missing", unchanged));
  EXPECT_EQ(unchanged, QStringLiteral("keep"));
}

TEST(QtSkin, SavedSetting) {
  theCfg.SetAppName(L"JXTest\\SkinTest");
  theCfg.DeleteValue(nullptr, L"Skin");
  CQtSkin skin;
  skin.AppExitSave();  // before any ChangeSkin: nothing
  EXPECT_FALSE(theCfg.IsValueExist(nullptr, L"Skin"));
  skin.AppInitLoad();  // first start: skin 1
  EXPECT_EQ(skin.GetCurSkin(), 1);
  EXPECT_EQ(skin.GetColor(QPalette::Window), C(53, 53, 53));
  skin.AppExitSave();  // unchanged: nothing written
  EXPECT_FALSE(theCfg.IsValueExist(nullptr, L"Skin"));
  skin.ChangeSkin(4);
  skin.AppExitSave();
  EXPECT_EQ(theCfg.GetInt(nullptr, L"Skin", -1), 4);
  CQtSkin next;
  next.AppInitLoad();
  EXPECT_EQ(next.GetCurSkin(), 4);
}

TEST(QtSkin, RegisteredClassesGetThePalette) {
  CQtSkin& skin = gQtSkin;
  skin.RegSkinClass("QPushButton");
  skin.RegSkinClass("QPushButton");
  skin.RegSkinClass("qpushbutton");
  skin.RegSkinClass(nullptr);
  EXPECT_EQ(skin.m_ClassNames.GetCount(), 2);
  skin.ChangeSkin(5);
  QPushButton button;
  EXPECT_EQ(button.palette().color(QPalette::Highlight), C(150, 190, 230).lighter(105));
  skin.ChangeSkin(0);
  QPushButton second;
  EXPECT_EQ(second.palette().color(QPalette::Highlight), C(230, 230, 230));
}

// The host may set a style of its own, which makes Qt delete the one set before; the next
// skin change sets Fusion again instead of handing Qt a deleted style.
TEST(QtSkin, FusionSurvivesAnotherStyle) {
  CQtSkin skin;
  skin.ChangeSkin(2);
  ASSERT_NE(skin.m_pStyle, nullptr);
  EXPECT_EQ(QApplication::style()->objectName().toLower(), QStringLiteral("fusion"));
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
  EXPECT_TRUE(skin.m_pStyle.isNull());  // Qt deleted it
  skin.ChangeSkin(3);
  EXPECT_EQ(QApplication::style()->objectName().toLower(), QStringLiteral("fusion"));
  EXPECT_EQ(skin.m_pStyle.data(), QApplication::style());
  CQtSkin copy(skin);
  EXPECT_EQ(copy.m_pStyle.data(), skin.m_pStyle.data());
  EXPECT_EQ(copy.GetCurSkin(), 3);
}

// A frameless window with a label and a button, as a host builds one.
struct SkinProbe {
  std::unique_ptr<QWidget> window;
  QLabel* label = nullptr;
  QPushButton* button = nullptr;

  explicit SkinProbe(bool mainWindow) {
    auto* content = new QVBoxLayout;
    label = new QLabel(QStringLiteral("Label"));
    label->setAutoFillBackground(true);
    button = new QPushButton(QStringLiteral("Button"));
    content->addWidget(label);
    content->addWidget(button);
    if (mainWindow) {
      auto* w = new ZWMainWindow;
      w->setCentralWidget(new QWidget);
      w->setLayout(content);
      window.reset(w);
    } else {
      auto* d = new ZWDialog;
      d->setLayout(content);
      window.reset(d);
    }
    window->resize(240, 160);
    window->show();
    QApplication::processEvents();
  }
  // What is drawn where the label and the button are, and the colours they are given.
  QColor LabelPixel() const { return QColor(label->grab().toImage().pixel(2, 2)); }
  QColor ButtonPixel() const {
    const QImage image = button->grab().toImage();
    return QColor(image.pixel(image.width() / 2, 3));
  }
};

// A skin change reaches the widgets inside open frameless windows, which then look exactly like
// those of a window opened after the change.
TEST(QtSkin, OpenFramelessWindowsTakeANewSkin) {
  gQtSkin.ChangeSkin(1);
  for (bool mainWindow : {false, true}) {
    SkinProbe open(mainWindow);
    for (int skin : {0, 1, 0}) {
      gQtSkin.ChangeSkin(skin);
      QApplication::processEvents();
      SkinProbe fresh(mainWindow);
      const char* kind = mainWindow ? "main window" : "dialog";
      const auto name = [](const QColor& c) { return c.name().toStdString(); };
      EXPECT_EQ(name(open.label->palette().color(QPalette::Window)),
                name(gQtSkin.m_Palette.color(QPalette::Window)))
          << kind << " skin " << skin;
      EXPECT_EQ(name(open.label->palette().color(QPalette::WindowText)),
                name(fresh.label->palette().color(QPalette::WindowText)))
          << kind << " skin " << skin;
      EXPECT_EQ(name(open.button->palette().color(QPalette::Button)),
                name(fresh.button->palette().color(QPalette::Button)))
          << kind << " skin " << skin;
      EXPECT_EQ(name(open.LabelPixel()), name(fresh.LabelPixel())) << kind << " skin " << skin;
      EXPECT_EQ(name(open.ButtonPixel()), name(fresh.ButtonPixel())) << kind << " skin " << skin;
    }
  }
}

}  // namespace

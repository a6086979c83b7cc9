// The core object: identity from the key path, the picture caches, the tag picture, the main
// window's settings and the version test.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QStandardPaths>
#include <QVariant>
#include <QWidget>

#include "AppFolders.h"
#include "CCfg.h"
#include "CJXCore.h"
#include "CMultiLanguage.h"

namespace {

QString Q(const TString<wchar_t, 8>& s) { return QString::fromWCharArray(s.c_str()); }

TEST(JXCore, IdentityFromTheKeyPath) {
  struct Case {
    const wchar_t* keyPath;
    const char* icon;
    const wchar_t* name;
  };
  const Case cases[] = {
      {L"Jaxtorin\\Veltrabox", ":/res/Icon/Veltrabox64.png", L"Veltrabox"},
      {L"jaxtorin\\veltrabox converter", ":/res/Icon/Veltrabox64.png", L"veltrabox converter"},
      {L"Jaxtorin\\GlimmoraShows", ":/res/Icon/GlimmoraShows32.png", L"GlimmoraShows"},
      {L"Jaxtorin\\GlimmoraShows Veltrabox", ":/res/Icon/Veltrabox64.png",
       L"GlimmoraShows Veltrabox"},
      {L"Jaxtorin/GlimmoraTools", ":/res/Icon/GlimmoraTools32.png", L"GlimmoraTools"},
      // Only ASCII letters fold: the long s is not an "s".
      {L"Jaxtorin\\Glimmora\u017Fhows", ":/res/Icon/GlimmoraTools32.png", L"Glimmora\u017Fhows"},
      {L"JAXTORIN\\GLIMMORASHOWS", ":/res/Icon/GlimmoraShows32.png", L"GLIMMORASHOWS"},
      {L"Jaxtorin/Sub\\App", ":/res/Icon/GlimmoraTools32.png", L"App"},
      {L"Jaxtorin\\Sub/App2", ":/res/Icon/GlimmoraTools32.png", L"App2"},
      {L"Solo", ":/res/Icon/GlimmoraTools32.png", L"Solo"},
      {L"", ":/res/Icon/GlimmoraTools32.png", L""},
      {nullptr, ":/res/Icon/GlimmoraTools32.png", L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keyPath ? QString::fromWCharArray(c.keyPath).toStdString() : "null");
    gJXCore.Init(c.keyPath, L"2.1.0");
    EXPECT_EQ(gJXCore.m_qAppIcon.toStdString(), c.icon);
    EXPECT_STREQ(gJXCore.m_AppName.c_str(), c.name);
    EXPECT_EQ(gJXCore.m_qAppName, QString::fromWCharArray(c.name));
    EXPECT_STREQ(gJXCore.m_AppNameTr.c_str(), c.name);  // no language file: stays as it is
    const std::wstring root = std::wstring(L"HKCU\\Software\\") + (c.keyPath ? c.keyPath : L"");
    EXPECT_STREQ(theCfg.m_strBasePath.c_str(), root.c_str());
  }
  gJXCore.Init(L"Jaxtorin\\GlimmoraTools", nullptr);
  EXPECT_STREQ(gJXCore.m_Version.c_str(), L"");
  const QString exeDir =
      QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).absolutePath();
  EXPECT_EQ(Q(gJXCore.m_ModuleFolder), exeDir);
  EXPECT_EQ(gJXCore.m_qVideoText, QStringLiteral("Video"));
  EXPECT_EQ(gJXCore.m_qAudioText, QStringLiteral("Audio"));
  // The two strings can travel in queued signals and variants.
  EXPECT_NE(QMetaType::type("CStrW"), 0);
  EXPECT_NE(QMetaType::type("CStrA"), 0);
  const QVariant v = QVariant::fromValue(CStrW(L"wide"));
  EXPECT_STREQ(v.value<CStrW>().c_str(), L"wide");
  gJXCore.Release();
}

TEST(JXCore, PictureCaches) {
  CJXCore core(gJXCore);
  // Icons: a missing one is null once, then the cached null icon.
  // A missing icon gives null once, then the cached null icon, whatever its kind.
  for (const char* missing :
       {":/res/SVG/Missing.svg", ":/res/Icon/Missing.png", "/nonexistent/Missing.png"}) {
    SCOPED_TRACE(missing);
    EXPECT_EQ(core.GetIcon(missing), nullptr);
    QIcon* again = core.GetIcon(missing);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isNull());
  }
  QIcon* png = core.GetIcon(":/res/Icon/Cfg128.png");
  ASSERT_NE(png, nullptr);
  EXPECT_FALSE(png->isNull());
  QIcon* ok = core.GetIcon(":/res/SVG/OK.svg");
  ASSERT_NE(ok, nullptr);
  EXPECT_FALSE(ok->isNull());
  EXPECT_EQ(core.GetIcon(":/res/SVG/OK.svg"), ok);
  // Pixmaps and images: a missing one leaves no entry and is tried again.
  const int before = core.m_PixmapCache.GetCount();
  EXPECT_EQ(core.GetPixmap(":/res/Missing.png"), nullptr);
  EXPECT_EQ(core.GetPixmap(":/res/Missing.png"), nullptr);
  EXPECT_EQ(core.m_PixmapCache.GetCount(), before);
  QPixmap* pix = core.GetPixmap(":/res/Icon/Cfg128.png");
  ASSERT_NE(pix, nullptr);
  EXPECT_EQ(pix->size(), QSize(128, 128));
  EXPECT_EQ(core.GetPixmap(":/res/Icon/Cfg128.png"), pix);
  QImage* image = core.GetImage(":/res/Icon/Download32.png");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->size(), QSize(32, 32));
  EXPECT_EQ(core.GetImage(":/res/Missing.png"), nullptr);
  EXPECT_EQ(core.m_ImageCache.GetCount(), 1);
  // Names differing in case are separate entries (the second one does not load).
  EXPECT_EQ(core.GetPixmap(":/res/icon/cfg128.png"), nullptr);
  EXPECT_EQ(core.GetPixmap(":/res/Icon/Cfg128.png"), pix);
  // An entry stays at its address while others are added.
  for (const char* name : {":/res/SVG/Add.svg", ":/res/SVG/Back.svg", ":/res/SVG/Copy.svg"})
    core.GetPixmap(name);
  EXPECT_EQ(core.GetPixmap(":/res/Icon/Cfg128.png"), pix);
}

bool IsWhite(const QImage& img, int x, int y) { return img.pixel(x, y) == qRgb(255, 255, 255); }

TEST(JXCore, TagPicture) {
  CJXCore fresh(gJXCore);
  fresh.m_pTagPixmaps.reset();
  QPixmap pixmap(300, 120);
  pixmap.fill(Qt::white);
  fresh.DrawPixmapTag(pixmap, TAG_PIXMAP_PLAY);  // before Init: nothing
  EXPECT_EQ(pixmap.toImage().pixel(150, 45), qRgb(255, 255, 255));

  gJXCore.Init(L"Jaxtorin\\GlimmoraTools", L"1.0");
  ASSERT_TRUE(gJXCore.m_pTagPixmaps);
  gJXCore.DrawPixmapTag(pixmap, TAG_PIXMAP_PLAY);
  const QImage img = pixmap.toImage();
  // The 40 x 40 square at (130, 40) holds the picture (its dark disc at (150, 45)); nothing
  // outside it changes.
  EXPECT_FALSE(IsWhite(img, 150, 45));
  for (const QPoint p :
       {QPoint(129, 60), QPoint(170, 60), QPoint(150, 39), QPoint(150, 80), QPoint(0, 0)})
    EXPECT_TRUE(IsWhite(img, p.x(), p.y())) << p.x() << "," << p.y();
  QPixmap other(300, 120);
  other.fill(Qt::white);
  gJXCore.DrawPixmapTag(other, static_cast<TAG_PIXMAP>(5));  // unknown tag: nothing
  EXPECT_EQ(other.toImage().pixel(150, 45), qRgb(255, 255, 255));

  // A copy shares the pictures; Release of the original leaves the copy's valid.
  CJXCore copy(gJXCore);
  CJXCore assigned(fresh);
  assigned = gJXCore;
  gJXCore.Release();
  EXPECT_FALSE(gJXCore.m_pTagPixmaps);
  QPixmap p2(300, 120);
  p2.fill(Qt::white);
  gJXCore.DrawPixmapTag(p2, TAG_PIXMAP_PLAY);  // after Release: nothing
  EXPECT_EQ(p2.toImage().pixel(150, 45), qRgb(255, 255, 255));
  copy.DrawPixmapTag(p2, TAG_PIXMAP_PLAY);
  EXPECT_NE(p2.toImage().pixel(150, 45), qRgb(255, 255, 255));
  assigned.Release();
  copy.Release();
}

TEST(JXCore, MainWindowSettings) {
  gJXCore.Init(L"JXTest\\MainWindow", L"1.0");
  theCfg.DeleteValue(L"MainWindow", L"Width");
  theCfg.DeleteValue(L"MainWindow", L"Height");
  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  const QRect avail = screen->availableGeometry();
  {
    QWidget w;
    w.resize(300, 200);
    gJXCore.LoadSetting(&w);
    EXPECT_EQ(w.size(), QSize(300, 200));
    EXPECT_EQ(w.geometry().x(), screen->geometry().width() / 2 - 150);
    EXPECT_EQ(w.geometry().y(), screen->geometry().height() / 2 - 100);
    EXPECT_TRUE(w.autoFillBackground());
    w.resize(0, 0);
    w.setGeometry(10, 10, 0, 500);
    theCfg.DeleteValue(L"MainWindow", L"Width");
    gJXCore.SaveSetting();
    EXPECT_FALSE(theCfg.IsValueExist(L"MainWindow", L"Width"));
    EXPECT_EQ(theCfg.GetInt(L"MainWindow", L"Height", -1), 500);
  }
  // The widget is gone before Release: nothing is written, nothing crashes.
  EXPECT_TRUE(gJXCore.m_pMainWidget.isNull());
  theCfg.DeleteValue(L"MainWindow", L"Height");
  gJXCore.SaveSetting();
  EXPECT_FALSE(theCfg.IsValueExist(L"MainWindow", L"Height"));

  // A size saved on a larger screen is clamped so the title bar stays reachable.
  theCfg.SetInt(L"MainWindow", L"Width", avail.width() + 2000);
  theCfg.SetInt(L"MainWindow", L"Height", avail.height() + 1500);
  QWidget big;
  gJXCore.LoadSetting(&big);
  EXPECT_TRUE(avail.contains(big.geometry())) << big.geometry().x() << "," << big.geometry().y();
  EXPECT_GE(big.geometry().top(), avail.top());
  gJXCore.Release();
  EXPECT_EQ(theCfg.GetInt(L"MainWindow", L"Width", -1), big.width());
}

TEST(JXCore, LastOpenFolder) {
  gJXCore.Init(L"JXTest\\LastFolder", L"1.0");
  theCfg.DeleteValue(nullptr, L"LastOpenFolder");
  gJXCore.LoadSetting(nullptr);
  EXPECT_EQ(GetLastOpenFolder(),
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
  SetLastOpenFolder(QStringLiteral("/srv/photos"));
  TString<wchar_t, 8> stored;
  theCfg.GetString(stored, nullptr, L"LastOpenFolder", L"");
  EXPECT_STREQ(stored.c_str(), L"/srv/photos");
  theCfg.DeleteValue(nullptr, L"LastOpenFolder");
  SetLastOpenFolder(QStringLiteral("/srv/photos"));  // unchanged: not written
  EXPECT_FALSE(theCfg.IsValueExist(nullptr, L"LastOpenFolder"));
  SetLastOpenFolder(QStringLiteral("/srv/other"));
  gJXCore.LoadSetting(nullptr);
  EXPECT_EQ(GetLastOpenFolder(), QStringLiteral("/srv/other"));
  EXPECT_STREQ(gJXCore.m_LastOpenFolder.c_str(), L"/srv/other");
  gJXCore.Release();
}

TEST(JXCore, VersionTest) {
  struct Case {
    const wchar_t* host;
    const wchar_t* required;
    bool passes;
  };
  const Case cases[] = {
      {L"2.0", L"2.0", true},
      {L"2.1", L"2.0", true},
      {L"2.0", L"2.1", false},
      {L"1.0.10", L"1.0.9", true},
      {L"1.0.9", L"1.0.10", false},
      {L"1.2", L"1.3beta", false},
      {L"1.2", L"1.2.1", false},  // fewer segments do not make an older host pass
      {L"1.2", L"1.2.0", true},
      {L"1.2", L"1.2.0.0", true},
      {L"1.2.1", L"1.2", true},
      {L"1.x", L"1.2", true},
      {L"", L"9.9", true},
      {L"1.0", L"", true},
      {L"1.0", nullptr, true},
      {L"3", L"10", false},
      {L"1.2", L"1.2.x", true},
      {L"1.0.1", L"1.0.4294967297", false},  // no 32-bit wrap makes a huge requirement pass
  };
  CJXCore core(gJXCore);
  for (const Case& c : cases) {
    SCOPED_TRACE(QString::fromWCharArray(c.host).toStdString() + " vs " +
                 (c.required ? QString::fromWCharArray(c.required).toStdString() : "null"));
    core.m_Version = c.host;
    EXPECT_EQ(core.IsThisVerGreaterThan(c.required), c.passes);
  }
}

TEST(JXCore, ShowTestAndHighDpi) {
  EXPECT_FALSE(gJXCore.ShowTest(nullptr, HWND()));
  EXPECT_FALSE(gJXCore.ShowTest(HWND()));
  QScreen* screen = QGuiApplication::primaryScreen();
  const QSize size = screen->size() * screen->devicePixelRatio();
  EXPECT_EQ(CJXCore::IsHighDPI(), std::max(size.width(), size.height()) > 1920);
}

}  // namespace

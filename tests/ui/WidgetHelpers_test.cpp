// Window centring, window sizes kept in the settings, drag checks and word lists.
#include <gtest/gtest.h>

#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QGuiApplication>
#include <QMimeData>
#include <QScreen>
#include <QStyle>
#include <QTemporaryDir>
#include <QToolTip>
#include <QUrl>
#include <QWidget>
#include <memory>
#include <string>

#include "CCfg.h"
#include "CMultiLanguage.h"
#include "UiTestUtil.h"
#include "WidgetHelpers.h"
#include "ui/private/WidgetHelpersDetail.h"
#include "tests/core/CoreTestUtil.h"

using namespace jxuitest;

namespace {

QRect WorkArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

QString Full(const wchar_t* words) {
  TString<wchar_t, 8> out(L"old text");
  WordsToFullStr(words, out);
  return QString::fromWCharArray(out.c_str());
}

// A drop of mime data as a drag would deliver it.
bool Valid(QMimeData* mime) {
  QDropEvent drop(QPointF(1, 1), Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton,
                  Qt::NoModifier);
  return IsDragFileValid(&drop);
}

bool ValidText(const QString& text) {
  QMimeData mime;
  mime.setText(text);
  return Valid(&mime);
}

class WidgetSizes : public ::testing::Test {
 protected:
  void SetUp() override { theCfg.SetAppName(L"Jaxtorin\\WidgetSizes"); }
  std::wstring Section(const wchar_t* name) { return jxui::WidgetSizeSection(name).toStdWString(); }
};

}  // namespace

TEST(WordsToFullStr, Rows) {
  const struct {
    const wchar_t* words;
    const char* expected;
  } rows[] = {
      {L"Image_Quality", "Image Quality"},
      {L"Quality", "Quality"},
      {L"A_", "A "},
      {L"_A", " A"},
      {L"a__b", "a  b"},
      {L"", ""},
      {nullptr, ""},
  };
  for (const auto& r : rows)
    EXPECT_EQ(Full(r.words), QString::fromLatin1(r.expected)) << r.expected;
}

TEST(WordsToFullStr, LongTextIsNeitherCutNorOverrun) {
  // Longer than any fixed buffer a caller might have guessed, with long parts too.
  std::wstring words, expected;
  for (int i = 0; i < 400; ++i) {
    const std::wstring part(i % 7 == 0 ? 300 : 5, static_cast<wchar_t>(L'a' + i % 26));
    words += (i ? L"_" : L"") + part;
    expected += (i ? L" " : L"") + part;
  }
  EXPECT_EQ(Full(words.c_str()).toStdWString(), expected);
  EXPECT_EQ(WordsToTranslatedStr(words.c_str()).toStdWString(), expected);
}

TEST(WordsToTranslatedStr, EveryPartTranslated) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString file = dir.filePath("German.txt");
  ASSERT_TRUE(jxcoretest::WriteUtf16(file, "Image\r\nBild\r\nQuality\r\nQualit\u00e4t\r\n"));
  ASSERT_TRUE(gMultiLanguage.m_LangLib.LoadLangFile(file.toStdWString().c_str()));
  EXPECT_EQ(WordsToTranslatedStr(L"Image_Quality"), QString::fromUtf8("Bild Qualit\u00e4t"));
  // A word without an entry stays as it is.
  EXPECT_EQ(WordsToTranslatedStr(L"Image_Size_"), QStringLiteral("Bild Size "));
  TString<wchar_t, 8> out;
  WordsToTranslatedStr(L"Quality", out);
  EXPECT_EQ(QString::fromWCharArray(out.c_str()), QString::fromUtf8("Qualit\u00e4t"));
  gMultiLanguage.m_LangLib.ClearTranslations();
  EXPECT_EQ(WordsToTranslatedStr(L"Image_Quality"), QStringLiteral("Image Quality"));
}

TEST(CenterWidget, Geometry) {
  const struct {
    QRect area;
    int titleBar;
    QSize current;
    float wf, hf;
    QRect expected;
  } rows[] = {
      // h = 936, w = min(1536, 1664); m = 52.
      {QRect(0, 0, 1920, 1040), 20, QSize(300, 200), 0.8f, 0.9f,
       QRect(192, (1040 - 936 - 52 - 20) / 2, 1536, 936)},
      // The 16:9 limit.
      {QRect(0, 0, 1920, 1040), 0, QSize(300, 200), 1.0f, 1.0f, QRect(36, -26, 1848, 1040)},
      // A fraction not above 0: the size stays.
      {QRect(0, 0, 1920, 1040), 20, QSize(300, 200), -1, -1,
       QRect(810, (1040 - 200 - 52 - 20) / 2, 300, 200)},
      {QRect(0, 0, 1920, 1040), 20, QSize(300, 200), 0.5f, 0, QRect(810, 384, 300, 200)},
      // The area's own corner counts (a second screen, a task bar at the top).
      {QRect(1920, 40, 1280, 1000), 20, QSize(300, 200), -1, -1,
       QRect(1920 + 490, 40 + (1000 - 200 - 50 - 20) / 2, 300, 200)},
  };
  for (const auto& r : rows)
    EXPECT_EQ(jxui::CenterWidgetRect(r.area, r.titleBar, r.current, r.wf, r.hf), r.expected)
        << r.wf << " " << r.area.x();

  // On the real screen, through the style's title-bar height.
  QWidget w;
  const int t = w.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &w);
  CenterWidget(&w, nullptr, 0.8f, 0.9f);
  EXPECT_EQ(w.geometry(), jxui::CenterWidgetRect(WorkArea(), t, QSize(), 0.8f, 0.9f));
  w.resize(123, 45);
  QWidget reference;
  reference.setGeometry(10, 10, 50, 50);
  CenterWidget(&w, &reference, 0, 0);
  EXPECT_EQ(w.geometry(), jxui::CenterWidgetRect(WorkArea(), t, QSize(123, 45), 0, 0));
}

TEST_F(WidgetSizes, RoundTripThroughTheSettings) {
  const QSize area = WorkArea().size();
  EXPECT_EQ(jxui::WidgetSizeSection(L"Main"),
            QStringLiteral("Widget\\%1x%2\\Main").arg(area.width()).arg(area.height()));

  // Nothing stored: centred at the fractions.
  QWidget w;
  EXPECT_FALSE(LoadWidgetSize(&w, L"Fresh", 0.5f, 0.5f));
  QWidget expected;
  CenterWidget(&expected, nullptr, 0.5f, 0.5f);
  EXPECT_EQ(w.geometry(), expected.geometry());

  // Stored and read back, centred at its own size.
  w.resize(area.width() / 2, area.height() / 2);
  SaveWidgetSize(&w, L"Main");
  EXPECT_EQ(theCfg.GetInt(Section(L"Main").c_str(), L"CX", 0), area.width() / 2);
  EXPECT_EQ(theCfg.GetInt(Section(L"Main").c_str(), L"CY", 0), area.height() / 2);
  QWidget again;
  again.resize(10, 10);
  EXPECT_TRUE(LoadWidgetSize(&again, L"Main", 0.8f, 0.8f));
  EXPECT_EQ(again.size(), QSize(area.width() / 2, area.height() / 2));
  expected.resize(again.size());
  CenterWidget(&expected, nullptr, -1, -1);
  EXPECT_EQ(again.geometry(), expected.geometry());

  // Small values are raised to 150, large ones limited to the work area.
  theCfg.SetInt(Section(L"Small").c_str(), L"CX", 100);
  theCfg.SetInt(Section(L"Small").c_str(), L"CY", 80);
  EXPECT_TRUE(LoadWidgetSize(&again, L"Small", 0.8f, 0.8f));
  EXPECT_EQ(again.size(), QSize(150, 150));
  theCfg.SetInt(Section(L"Large").c_str(), L"CX", 50000);
  theCfg.SetInt(Section(L"Large").c_str(), L"CY", 1);
  EXPECT_TRUE(LoadWidgetSize(&again, L"Large", 0.8f, 0.8f));
  EXPECT_EQ(again.size(), QSize(area.width(), 150));
  // One value missing is nothing stored.
  theCfg.SetInt(Section(L"Half").c_str(), L"CX", 400);
  EXPECT_FALSE(LoadWidgetSize(&again, L"Half", 0.5f, 0.5f));
}

TEST_F(WidgetSizes, NineTenthsOfTheWorkAreaLeaveTheStoredSizeAlone) {
  const QSize area = WorkArea().size();
  const long long limit = static_cast<long long>(area.width()) * area.height() * 9 / 10;
  QWidget w;
  w.resize(300, 200);
  SaveWidgetSize(&w, L"Max");
  // The widest window just under the limit is stored; one at the limit or above is not.
  const int h = area.height();
  int wide = static_cast<int>(limit / h);
  if (static_cast<long long>(wide) * h == limit) --wide;
  w.resize(wide, h);
  SaveWidgetSize(&w, L"Max");
  EXPECT_EQ(theCfg.GetInt(Section(L"Max").c_str(), L"CX", 0), wide);
  w.resize(wide + 1, h);
  SaveWidgetSize(&w, L"Max");
  EXPECT_EQ(theCfg.GetInt(Section(L"Max").c_str(), L"CX", 0), wide);
  w.resize(area);
  SaveWidgetSize(&w, L"Max");
  EXPECT_EQ(theCfg.GetInt(Section(L"Max").c_str(), L"CX", 0), wide);
}

TEST(IsDragFileValid, ExistingFilesAndFoldersOnly) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_TRUE(QDir(dir.path()).mkpath("No Such"));
  ASSERT_TRUE(QDir(dir.path()).mkpath("Literal%20Name"));
  ASSERT_TRUE(jxcoretest::WriteFile(dir.filePath("photo.jpg"), "x"));
  const QString root = QStringLiteral("file://") + dir.path();

  const struct {
    QString text;
    bool valid;
  } rows[] = {
      {root, true},
      {root + "/photo.jpg", true},
      {root + "/photo.jpg\n" + root + "/missing.jpg", true},
      {root + "/missing.jpg\n" + root + "/photo.jpg", false},  // only the first counts
      // Addresses are decoded: "%20" is a blank.
      {root + "/No%20Such", true},
      {root + "/No Such", true},
      {root + "/Literal%2520Name", true},
      {root + "/Literal%20Name", false},
      {root + "/photo.jpg\r\n", true},
      {dir.path(), false},              // a bare path is no address
      {"FILE://" + dir.path(), false},  // the prefix is compared with case
      {"file://otherhost" + dir.path(), false},
      {"http://localhost" + dir.path(), false},
      {"", false},
  };
  for (const auto& r : rows) EXPECT_EQ(ValidText(r.text), r.valid) << qPrintable(r.text);

  // A file manager's drag carries a URL list.
  QMimeData urls;
  urls.setUrls(
      {QUrl::fromLocalFile(dir.filePath("No Such")), QUrl::fromLocalFile(dir.filePath("missing"))});
  EXPECT_TRUE(Valid(&urls));
  urls.setUrls({QUrl::fromLocalFile(dir.filePath("missing"))});
  EXPECT_FALSE(Valid(&urls));
  urls.setUrls({QUrl(QStringLiteral("https://example.com/photo.jpg"))});
  EXPECT_FALSE(Valid(&urls));

  EXPECT_FALSE(IsDragFileValid(nullptr));
}

TEST(SelectFolder, ChosenOrCancelled) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_TRUE(QDir(dir.path()).mkpath("Albums"));
  const QString albums = dir.filePath("Albums");
  QString title;
  WhenModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_TRUE(dialog);
    title = dialog->windowTitle();
    // selectFile leaves the name field alone once it has the focus, and the folder's listing
    // arrives later on a loaded machine: the name goes into the field itself.
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(name);
    name->setText(albums);
    QMetaObject::invokeMethod(dialog, "accept");
    if (dialog->isVisible()) {
      ADD_FAILURE() << "the folder dialog did not take " << albums.toStdString();
      dialog->reject();
    }
  });
  EXPECT_EQ(SelectFolder(dir.path(), nullptr), albums);
  EXPECT_EQ(title, QStringLiteral("Please select folder"));

  WhenModal([](QWidget* modal) { modal->close(); });
  EXPECT_TRUE(SelectFolder(dir.path(), nullptr).isEmpty());
}

TEST(ShowTipTextOnDesktop, ShowsTheText) {
  ShowTipTextOnDesktop(QStringLiteral("All files saved"), 7);
  ProcessEvents(50);
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text(), QStringLiteral("All files saved"));
  QToolTip::hideText();
}

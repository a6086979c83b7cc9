#include "CJXCore.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QStandardPaths>
#include <algorithm>
#include <cwchar>
#include <vector>

#include "CCfg.h"
#include "CMultiLanguage.h"
#include "CQtSkin.h"
#include "FilterLists.h"
#include "Logging.h"
#include "PathHelpers.h"
#include "CoreDialogEntries.h"
#include "private/ImageFormats.h"
#include "Startup.h"
#include "VersionWildcard.h"

namespace {

// Only the ASCII letters are folded: no other character can stand in for one of the word's.
bool ContainsNoCase(const wchar_t* text, const wchar_t* word) {
  if (!text) return false;
  for (; *text; ++text) {
    int i = 0;
    while (word[i] && jxstr::FoldUnit(text[i], true) == jxstr::FoldUnit(word[i], true)) ++i;
    if (!word[i]) return true;
  }
  return false;
}

// A cached picture of that name, loaded on the first request; a picture that cannot be loaded
// leaves no entry, so the next request tries again.
template <class Picture>
Picture* LoadCached(TMap<TString<char, 8>, Picture>& cache, const char* name) {
  const TString<char, 8> key(name ? name : "");
  auto it = cache.Find(key);
  if (it != cache.end()) return &it->value;
  it = cache.InsertUnique(key, nullptr);
  if (it->value.load(QString::fromLocal8Bit(key.c_str()))) return &it->value;
  cache.Erase(it.node());
  return nullptr;
}

}  // namespace

CJXCore::CJXCore() {
  // Runs while the library loads, before the host's QApplication exists.
  wchar_t folder[JX_MAX_PATH] = {};
  if (GetModulePath(folder, true) > 0) QCoreApplication::addLibraryPath(jxstr::ToQString(folder));

  QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
  QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
      Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);

  jxplatform::PrepareProcess();

  qCDebug(lcJXCore).noquote() << "Supported formats:"
                              << jxcore::SupportedImageFormats().join(QLatin1Char(' '));
}

CJXCore::CJXCore(const CJXCore& other) = default;

// Member by member: each cache empties itself before it takes the other's entries, and the tag
// pictures are shared.
CJXCore& CJXCore::operator=(const CJXCore& other) = default;

CJXCore::~CJXCore() {
  m_IconCache.RemoveAll();
  m_PixmapCache.RemoveAll();
  m_ImageCache.RemoveAll();
}

void CJXCore::Init(const wchar_t* keyPath, const wchar_t* version) {
  // The application object resets the numeric category to the user's locale.
  jxplatform::UseCNumerics();

  theCfg.SetAppName(keyPath ? keyPath : L"");
  gMultiLanguage.Init();

  if (ContainsNoCase(keyPath, L"Veltrabox"))
    m_qAppIcon = QStringLiteral(":/res/Icon/Veltrabox64.png");
  else if (ContainsNoCase(keyPath, L"GlimmoraShows"))
    m_qAppIcon = QStringLiteral(":/res/Icon/GlimmoraShows32.png");
  else
    m_qAppIcon = QStringLiteral(":/res/Icon/GlimmoraTools32.png");

  wchar_t folder[JX_MAX_PATH] = {};
  GetModulePath(folder, false);
  m_ModuleFolder = folder;

  const wchar_t* name = L"";
  if (keyPath && *keyPath) {
    const wchar_t* back = std::wcsrchr(keyPath, L'\\');
    const wchar_t* slash = std::wcsrchr(keyPath, L'/');
    const wchar_t* last = std::max(back, slash);  // null when neither is there
    name = last ? last + 1 : keyPath;
  }
  m_AppName = name;
  m_qAppName = jxstr::ToQString(name);
  m_AppNameTr = gMultiLanguage.TranslateString(name);
  m_qAppNameTr = jxstr::ToQString(m_AppNameTr);

  m_Version = version ? version : L"";

  OnChangeLanguage();
  InitSrcFileLists();
  RegMetaType();
  InitPixmap();
}

void CJXCore::RegMetaType() {
  qRegisterMetaType<CStrW>("CStrW");
  qRegisterMetaType<CStrA>("CStrA");
}

void CJXCore::InitPixmap() {
  // A pixmap needs the GUI application; before it there is no tag picture.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    m_pTagPixmaps.reset();
    return;
  }
  auto pixmaps = std::make_shared<std::vector<QPixmap>>(TAG_PIXMAP_COUNT);
  (*pixmaps)[TAG_PIXMAP_PLAY].load(QStringLiteral(":/res/SVG/Play.svg"));
  m_pTagPixmaps = std::move(pixmaps);
}

void CJXCore::Release() {
  gJXCore.SaveSetting();
  gMultiLanguage.Release();
  m_pTagPixmaps.reset();
}

bool CJXCore::ShowTest(CVXImage*, HWND) { return false; }

bool CJXCore::ShowTest(HWND) { return false; }

bool CJXCore::ShowLangList(const wchar_t* linkText, HWND parent) {
  return gCoreDialogs.langList ? gCoreDialogs.langList(linkText, parent) : false;
}

bool CJXCore::ShowDlgImportRule(QJX_GF_IMPORT_RULE* rule, HWND parent) {
  return gCoreDialogs.importRule ? gCoreDialogs.importRule(rule, parent) : false;
}

int CJXCore::ShowDlgResize(int* width, int* height, int* dpi, int* keepAspect, int flag,
                           HWND parent) {
  if (!gCoreDialogs.resize) {
    qCWarning(lcJXCore, "The picture-resize dialog is not part of this build");
    return 0;
  }
  return gCoreDialogs.resize(width, height, dpi, keepAspect, flag, parent);
}

void CJXCore::ShowDlgPrints(TList<TString<wchar_t, 8>>& files, HWND parent) {
  if (!gCoreDialogs.prints) {
    qCWarning(lcJXCore, "The photo print dialog is not part of this build");
    return;
  }
  gCoreDialogs.prints(files, parent);
}

void CJXCore::LoadSetting(QWidget* mainWidget) {
  gQtSkin.AppInitLoad();
  if (mainWidget) {
    m_pMainWidget = mainWidget;
    mainWidget->setAutoFillBackground(true);
    const QRect current = mainWidget->geometry();
    int width = theCfg.GetInt(L"MainWindow", L"Width", current.width());
    int height = theCfg.GetInt(L"MainWindow", L"Height", current.height());
    if (width <= 0) width = current.width();
    if (height <= 0) height = current.height();
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen) {
      const QRect full = screen->geometry();
      const QRect avail = screen->availableGeometry();
      // A size saved on a larger screen must not push the title bar out of reach.
      width = std::min(width, avail.width());
      height = std::min(height, avail.height());
      int x = full.width() / 2 - width / 2;
      int y = full.height() / 2 - height / 2;
      x = std::max(avail.left(), std::min(x, avail.right() + 1 - width));
      y = std::max(avail.top(), std::min(y, avail.bottom() + 1 - height));
      mainWidget->setGeometry(x, y, width, height);
    } else {
      mainWidget->resize(width, height);
    }
  }
  QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  const std::wstring def = docs.toStdWString();
  theCfg.GetString(m_LastOpenFolder, nullptr, L"LastOpenFolder", def.c_str());
  m_qLastOpenFolder = jxstr::ToQString(m_LastOpenFolder);
}

void CJXCore::SaveSetting() {
  gQtSkin.AppExitSave();
  if (!m_pMainWidget) return;
  const QRect g = m_pMainWidget->geometry();
  if (g.width() > 0) theCfg.SetInt(L"MainWindow", L"Width", g.width());
  if (g.height() > 0) theCfg.SetInt(L"MainWindow", L"Height", g.height());
}

QIcon* CJXCore::GetIcon(const char* name) {
  const TString<char, 8> key(name ? name : "");
  auto it = m_IconCache.Find(key);
  if (it != m_IconCache.end()) return &it->value;
  it = m_IconCache.InsertUnique(key, nullptr);
  const QString file = QString::fromLocal8Bit(key.c_str());
  // Qt makes a non-null icon of a missing raster file: such a name keeps the null icon.
  if (QFileInfo::exists(file)) it->value.addFile(file, QSize(), QIcon::Normal, QIcon::Off);
  return it->value.isNull() ? nullptr : &it->value;
}

QPixmap* CJXCore::GetPixmap(const char* name) { return LoadCached(m_PixmapCache, name); }

QImage* CJXCore::GetImage(const char* name) { return LoadCached(m_ImageCache, name); }

void CJXCore::DrawPixmapTag(QPixmap& pixmap, TAG_PIXMAP tag) {
  if (!m_pTagPixmaps || tag < 0 || tag >= static_cast<int>(m_pTagPixmaps->size())) return;
  if (pixmap.isNull()) return;
  const QPixmap& picture = (*m_pTagPixmaps)[tag];
  const int side = std::min(pixmap.width(), pixmap.height()) / 3;
  const QRect square((pixmap.width() - side) / 2, (pixmap.height() - side) / 2, side, side);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawPixmap(square, picture);
}

void CJXCore::OnChangeLanguage() {
  m_VideoText = gMultiLanguage.TranslateString(L"Video");
  m_AudioText = gMultiLanguage.TranslateString(L"Audio");
  m_qVideoText = jxstr::ToQString(m_VideoText);
  m_qAudioText = jxstr::ToQString(m_AudioText);
}

bool CJXCore::IsThisVerGreaterThan(const wchar_t* version) {
  // A version text that cannot be read requires nothing; a missing segment counts as 0, so a
  // host at 1.2 is older than 1.2.1 and as new as 1.2.0.
  return !CompareVerStr(m_Version.c_str(), version ? version : L"");
}

bool CJXCore::IsHighDPI() {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return false;
  const QSize size = screen->size() * screen->devicePixelRatio();
  return std::max(size.width(), size.height()) > 1920;
}

#include "WidgetHelpers.h"

#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMimeData>
#include <QScreen>
#include <QStyle>
#include <QToolTip>
#include <QUrl>
#include <QWidget>
#include <algorithm>
#include <string>

#include "CCfg.h"
#include "CMultiLanguage.h"
#include "private/frameless/UiCore.h"
#include "private/WidgetHelpersDetail.h"

namespace {

QScreen* ScreenOf(QWidget* window, QWidget* reference) {
  QWidget* anchor = reference ? reference : window->parentWidget();
  QScreen* screen = anchor ? QGuiApplication::screenAt(anchor->geometry().topLeft()) : nullptr;
  return screen ? screen : QGuiApplication::primaryScreen();
}

// Splits words at "_" and joins the parts, each passed through part(); a part that gives
// null is left out, its blank is not. Nothing here is of a fixed size.
template <typename Part>
std::wstring JoinWords(const wchar_t* words, Part part) {
  std::wstring out;
  if (!words) return out;
  const std::wstring text(words);
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(L'_', start);
    const std::wstring piece = text.substr(start, end == std::wstring::npos ? end : end - start);
    if (const wchar_t* shown = part(piece.c_str())) out += shown;
    if (end == std::wstring::npos) break;
    out += L' ';
    start = end + 1;
  }
  return out;
}

const wchar_t* Translated(const wchar_t* word) { return gMultiLanguage.TranslateString(word); }

}  // namespace

namespace jxui {

QRect CenterWidgetRect(const QRect& area, int titleBarHeight, const QSize& current,
                       float widthFraction, float heightFraction) {
  const int m = area.height() / 20;
  int w = current.width(), h = current.height();
  if (widthFraction > 0 && heightFraction > 0) {
    h = static_cast<int>(static_cast<float>(area.height()) * heightFraction);
    w = std::min(static_cast<int>(static_cast<float>(area.width()) * widthFraction), h * 16 / 9);
  }
  // Counted from the work area's own corner, so that a window lands on the screen it was
  // centred on and below a task bar at the top.
  return QRect(area.x() + (area.width() - w) / 2,
               area.y() + (area.height() - h - m - titleBarHeight) / 2, w, h);
}

QString WidgetSizeSection(const wchar_t* name) {
  const QString n = QString::fromWCharArray(name ? name : L"");
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return QStringLiteral("Widget\\") + n;
  const QSize a = screen->availableGeometry().size();
  return QStringLiteral("Widget\\%1x%2\\").arg(a.width()).arg(a.height()) + n;
}

QString FirstDroppedPath(const QDropEvent* event) {
  const QMimeData* mime = event ? event->mimeData() : nullptr;
  if (!mime) return QString();
  QUrl url;
  if (mime->hasUrls()) {
    url = mime->urls().value(0);
  } else {
    // A plain-text drag: its first line, when it is a file address.
    QString line = mime->text().section(QLatin1Char('\n'), 0, 0);
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    if (!line.startsWith(QLatin1String("file:///"))) return QString();
    url = QUrl(line);
  }
  // "file://host/..." names a file on another machine.
  if (!url.isLocalFile() || !url.host().isEmpty()) return QString();
  return url.toLocalFile();
}

}  // namespace jxui

void CenterWidget(QWidget* window, QWidget* reference, float widthFraction, float heightFraction) {
  if (!window) return;
  QScreen* screen = ScreenOf(window, reference);
  if (!screen) return;
  const int t = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
  window->setGeometry(jxui::CenterWidgetRect(screen->availableGeometry(), t, window->size(),
                                             widthFraction, heightFraction));
}

bool LoadWidgetSize(QWidget* window, const wchar_t* name, float widthFraction,
                    float heightFraction) {
  if (!window) return false;
  const std::wstring section = jxui::WidgetSizeSection(name).toStdWString();
  const int cx = theCfg.GetInt(section.c_str(), L"CX", 0);
  const int cy = theCfg.GetInt(section.c_str(), L"CY", 0);
  if (cx >= 1 && cy >= 1) {
    QScreen* screen = QGuiApplication::primaryScreen();
    const QSize limit = screen ? screen->availableGeometry().size() : QSize(10000, 10000);
    window->resize(std::min(std::max(cx, 150), limit.width()),
                   std::min(std::max(cy, 150), limit.height()));
    CenterWidget(window, nullptr, -1, -1);
    return true;
  }
  CenterWidget(window, nullptr, widthFraction, heightFraction);
  return false;
}

void SaveWidgetSize(QWidget* window, const wchar_t* name) {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!window || !screen) return;
  const QSize size = window->size();
  const QSize area = screen->availableGeometry().size();
  if (size.isEmpty()) return;
  const long long have = static_cast<long long>(size.width()) * size.height();
  if (have >= static_cast<long long>(area.width()) * area.height() * 9 / 10) return;
  const std::wstring section = jxui::WidgetSizeSection(name).toStdWString();
  theCfg.SetInt(section.c_str(), L"CX", size.width());
  theCfg.SetInt(section.c_str(), L"CY", size.height());
}

bool IsDragFileValid(QDropEvent* event) {
  const QString path = jxui::FirstDroppedPath(event);
  return !path.isEmpty() && QFileInfo::exists(path);
}

void ShowTipTextOnDesktop(const QString& text, int) {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect measured = QFontMetrics(QToolTip::font()).boundingRect(QRect(), 0, text);
  const QRect a = screen->availableGeometry();
  const QPoint at(a.x() + a.width() - 30 - measured.width(),
                  a.y() + a.height() - 30 - measured.height());
  QToolTip::showText(at, text, nullptr, measured, 3000);
}

QString SelectFolder(const QString& startFolder, QWidget* parent) {
  // The answer keeps "/": paths are built with it here.
  return QFileDialog::getExistingDirectory(
      parent, jxui::Tr("Please select folder"), startFolder,
      QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
}

void WordsToFullStr(const wchar_t* words, TString<wchar_t, 8>& out) {
  out = JoinWords(words, [](const wchar_t* w) { return w; }).c_str();
}

void WordsToTranslatedStr(const wchar_t* words, TString<wchar_t, 8>& out) {
  out = JoinWords(words, Translated).c_str();
}

QString WordsToTranslatedStr(const wchar_t* words) {
  return QString::fromStdWString(JoinWords(words, Translated));
}

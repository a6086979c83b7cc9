#include "UiCore.h"

#include <QGuiApplication>
#include <QLayout>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <string>

#include "AppFolders.h"
#include "CJXCore.h"
#include "CMultiLanguage.h"
#include "CQtSkin.h"
#include "NativeWindow.h"
#include "QTitleBar.h"
#include "WindowStyles.h"

namespace jxui {

QString Tr(const char* english) { return Tr(QString::fromUtf8(english)); }

QString Tr(const QString& english) {
  const std::wstring w = english.toStdWString();
  const wchar_t* t = gMultiLanguage.TranslateString(w.c_str());
  return t ? QString::fromWCharArray(t) : english;
}

QColor SkinWindowColor() {
  // Before the first skin change the colour is invalid: use the default (dark) skin's.
  return gQtSkin.m_WindowColor.isValid() ? gQtSkin.m_WindowColor : QColor(45, 45, 48);
}

QString SkinTitleBarStyleSheet() { return gQtSkin.GetStyleSheet(); }

QString AppIconPath() { return gJXCore.m_qAppIcon; }

QString AppNameTr() { return gJXCore.m_qAppNameTr; }

bool LanguageIsChinese() { return gMultiLanguage.CmpLanguage(L"Chinese", false); }

QString ModuleFolder() { return QString::fromWCharArray(gJXCore.m_ModuleFolder.c_str()); }

QString LastOpenFolder() { return GetLastOpenFolder(); }

void SetLastOpenFolder(const QString& folder) { ::SetLastOpenFolder(folder); }

bool AddBorderStyle(QWidget* window) {
  if (!window) return false;
  constexpr uint32_t kBorder = 0x00800000;  // the thin-border window style
  const HWND handle = jxplatform::WindowHandle(window);
  JXModifyStyle(handle, 0, kBorder, 0);
  return (JXGetStyle(handle) & kBorder) != 0;
}

void PaintBorder(QWidget* window) {
  // The thin native border a window manager would draw, painted by the window itself.
  QPainter painter(window);
  painter.setPen(window->palette().color(QPalette::Mid));
  painter.drawRect(window->rect().adjusted(0, 0, -1, -1));
}

void MinimiseWindow(QWidget* window) {
  if ((window->windowFlags() & Qt::Tool) == Qt::Tool)
    window->hide();
  else
    window->showMinimized();
}

void RestoreWindow(QWidget* window, QTitleBar* bar) {
  if (!bar) return;
  QPoint pos;
  QSize size;
  bar->getRestoreInfo(pos, size);
  // Nothing was saved yet (restore before any maximise): leave the window as it is.
  if (!size.isValid()) return;
  window->setGeometry(QRect(pos, size));
}

void MaximiseWindow(QWidget* window, QTitleBar* bar) {
  if (bar) bar->saveRestoreInfo(window->pos(), window->size());
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  window->setGeometry(screen->availableGeometry().adjusted(-3, -3, 3, 3));
}

void PlaceLayoutBelowTitleBar(QLayout* layout, QTitleBar* bar) {
  const int h = bar ? bar->titleHeight() : 0;
  layout->setContentsMargins(h / 2, h / 2 + h, h / 2, h / 2);
  if (bar) bar->raise();
}

}  // namespace jxui

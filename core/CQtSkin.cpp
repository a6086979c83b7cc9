#include "CQtSkin.h"

#include <QApplication>
#include <QFile>
#include <QStyle>

#include "CCfg.h"
#include "CJXCore.h"

namespace {

struct SkinColours {
  QRgb main, window, base, text, button;
  bool highlightFixed;  // skin 0: a colour of its own; the others: the window colour lighter 105
  QRgb highlight;
};

const SkinColours kSkins[7] = {
    {qRgb(216, 216, 216), qRgb(240, 240, 240), qRgb(251, 251, 251), qRgb(100, 100, 100),
     qRgb(250, 250, 250), true, qRgb(230, 230, 230)},
    {qRgb(128, 128, 128), qRgb(45, 45, 48), qRgb(53, 53, 53), qRgb(228, 228, 228), qRgb(53, 53, 53),
     false, 0},
    {qRgb(245, 140, 198), qRgb(255, 200, 230), qRgb(255, 210, 240), qRgb(230, 113, 184),
     qRgb(255, 200, 230), false, 0},
    {qRgb(225, 187, 111), qRgb(242, 213, 154), qRgb(255, 225, 175), qRgb(180, 150, 80),
     qRgb(250, 225, 170), false, 0},
    {qRgb(154, 221, 171), qRgb(201, 241, 211), qRgb(210, 244, 218), qRgb(72, 147, 92),
     qRgb(210, 244, 218), false, 0},
    {qRgb(130, 179, 244), qRgb(150, 190, 230), qRgb(187, 216, 255), qRgb(40, 160, 255),
     qRgb(187, 216, 255), false, 0},
    {qRgb(146, 118, 240), qRgb(189, 170, 253), qRgb(200, 185, 255), qRgb(100, 80, 180),
     qRgb(197, 180, 253), false, 0},
};

const wchar_t kSettingSkin[] = L"Skin";

}  // namespace

CQtSkin::CQtSkin() : m_pStyle(nullptr), m_CurSkin(-1), m_SavedSkin(0) {}

CQtSkin::CQtSkin(const CQtSkin& other) = default;
CQtSkin::CQtSkin(CQtSkin&& other) : CQtSkin(other) {}
CQtSkin& CQtSkin::operator=(const CQtSkin& other) = default;
CQtSkin& CQtSkin::operator=(CQtSkin&& other) { return *this = other; }
CQtSkin::~CQtSkin() = default;

void CQtSkin::AppInitLoad() {
  m_SavedSkin = theCfg.GetInt(nullptr, kSettingSkin, 1);
  ChangeSkin(m_SavedSkin);
}

void CQtSkin::AppExitSave() {
  if (m_CurSkin < 0 || m_CurSkin == m_SavedSkin) return;
  theCfg.SetInt(nullptr, kSettingSkin, m_CurSkin);
  m_SavedSkin = m_CurSkin;
}

QStyle* CQtSkin::FusionStyle() {
  // The application owns its style and deletes it when another one is set, so the style is
  // set by name whenever the current one is not Fusion, and the pointer is a QPointer.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
  QStyle* current = QApplication::style();
  if (!current || current->objectName().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0)
    current = QApplication::setStyle(QStringLiteral("Fusion"));
  m_pStyle = current;
  return current;
}

void CQtSkin::ChangeSkin(int skin) {
  LoadStyleSheet(skin == 1 ? "TitleBarD" : "TitleBar", m_StyleSheet);
  FusionStyle();

  const bool light = skin == 0 || (skin >= 2 && skin <= 6);
  const SkinColours& c = light ? kSkins[skin] : kSkins[1];
  m_MainColor = QColor(c.main);
  m_WindowColor = QColor(c.window);
  m_TextColor = QColor(c.text);
  const QColor base(c.base);
  const QColor second = light ? QColor(Qt::black) : QColor(240, 240, 240);
  const QColor highlight = c.highlightFixed ? QColor(c.highlight) : m_WindowColor.lighter(105);

  QPalette& p = m_Palette;
  const QPalette::ColorGroup all = QPalette::All;
  p.setBrush(all, QPalette::Window, base);
  p.setBrush(all, QPalette::WindowText, light ? QColor(Qt::black) : QColor(240, 240, 240));
  p.setBrush(all, QPalette::Base, base.lighter(110));
  p.setBrush(all, QPalette::ToolTipBase, light ? QColor(Qt::white) : QColor(Qt::black));
  p.setBrush(all, QPalette::ToolTipText, light ? QColor(Qt::black) : QColor(Qt::white));
  p.setBrush(all, QPalette::Text, light ? QColor(Qt::black) : QColor(Qt::white));
  p.setBrush(all, QPalette::Button, QColor(c.button));
  p.setBrush(all, QPalette::ButtonText, light ? QColor(Qt::black) : QColor(240, 240, 240));
  if (!light) p.setBrush(all, QPalette::BrightText, QColor(Qt::white));
  p.setBrush(all, QPalette::Highlight, highlight);
  p.setBrush(all, QPalette::HighlightedText, light ? QColor(Qt::black) : QColor(Qt::white));
  p.setBrush(all, QPalette::AlternateBase, base.lighter(115));
  p.setBrush(all, QPalette::BrightText, second.lighter(120));
  p.setBrush(all, QPalette::Dark, base.darker(115));
  p.setBrush(all, QPalette::Mid, QColor(Qt::gray));
  p.setBrush(all, QPalette::Light, QColor(Qt::lightGray));

  m_MainColorDark = m_MainColor.darker(115);

  if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
    QApplication::setPalette(m_Palette);
    for (const auto& entry : m_ClassNames)
      QApplication::setPalette(gQtSkin.m_Palette, entry.key.c_str());
  }
  m_CurSkin = skin;
  if (gJXCore.m_pMainWidget) gJXCore.m_pMainWidget->update();
}

const QColor& CQtSkin::GetColor(QPalette::ColorRole role) const { return m_Palette.color(role); }

bool CQtSkin::LoadStyleSheet(const char* name, QString& out) const {
  QFile file(QLatin1String(":/res/Skin/") + QLatin1String(name ? name : "") +
             QLatin1String(".css"));
  if (!file.open(QIODevice::ReadOnly)) return false;
  QByteArray bytes = file.readAll();
  const int zero = bytes.indexOf('\0');
  if (zero >= 0) bytes.truncate(zero);
  out = QString::fromUtf8(bytes);
  return true;
}

void CQtSkin::RegSkinClass(const char* className) {
  if (!className) return;
  const TString<char, 8> key(className);
  m_ClassNames.InsertUnique(key, nullptr);
}

#pragma once
// The common look of the host and the library's widgets: the "Fusion" style, seven colour
// palettes (skins 0 to 6; 1 is dark) and the style sheet of the title-bar buttons. The chosen
// skin is kept in the setting "Skin" (default 1).
#include <QColor>
#include <QPalette>
#include <QPointer>
#include <QString>

#include "TMap.h"
#include "TString.h"
#include "jxcore_export.h"

class QStyle;

class JXCORE_EXPORT CQtSkin {
 public:
  CQtSkin();
  CQtSkin(const CQtSkin& other);
  CQtSkin(CQtSkin&& other);
  CQtSkin& operator=(const CQtSkin& other);
  CQtSkin& operator=(CQtSkin&& other);
  ~CQtSkin();

  // Reads "Skin" (default 1) and applies it.
  void AppInitLoad();
  // Writes the current skin to "Skin" when it is 0 or more and differs from the saved one.
  void AppExitSave();
  // Applies a skin at once: style, palette (also to every registered class), title-bar sheet.
  // Any number other than 0 to 6 gets the dark palette with the light title-bar sheet.
  void ChangeSkin(int skin);
  // The palette's colour of a role (current colour group).
  const QColor& GetColor(QPalette::ColorRole role) const;
  // Reads ":/res/Skin/<name>.css"; false leaves out unchanged.
  bool LoadStyleSheet(const char* name, QString& out) const;
  // Widgets register their class name so every skin change gives them the palette too.
  void RegSkinClass(const char* className);

  int GetCurSkin() const { return m_CurSkin; }
  const QString& GetStyleSheet() const { return m_StyleSheet; }

  QColor m_MainColor;      // the skin's main colour
  QColor m_MainColorDark;  // the main colour darker 115
  QPalette m_Palette;
  QString m_StyleSheet;                 // title-bar sheet; every title bar appends it to its own
  QPointer<QStyle> m_pStyle;            // the "Fusion" style given to the application
  TMap<TString<char, 8>> m_ClassNames;  // registered class names, each once
  QColor m_WindowColor;                 // the title bar paints its background with it
  QColor m_TextColor;
  int m_CurSkin;    // the skin applied last; -1 before the first ChangeSkin
  int m_SavedSkin;  // last read from or written to the setting

 private:
  QStyle* FusionStyle();
};

// The one process-wide skin manager.
extern JXCORE_EXPORT CQtSkin gQtSkin;

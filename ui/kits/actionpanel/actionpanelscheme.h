#pragma once
// The look and the fold animation of an action panel. The default scheme leaves the colours to
// the palette (so panels follow the skin) and draws the header's fold arrows itself; a scheme
// may give pictures for the arrows and a style sheet for the panel instead.
#include <QPixmap>
#include <QSize>
#include <QString>

#include <JXCore/jxcore_export.h>

namespace QSint {

class JXCORE_EXPORT ActionPanelScheme {
 public:
  enum FoldEffect { NoFolding, ShrunkFolding, SlideFolding };

  ActionPanelScheme();

  // The scheme panels and groups use until they are given another; never freed.
  static ActionPanelScheme* defaultScheme();

  int headerSize;        // height of a group's header, in pixels
  bool headerAnimation;  // the fold arrow lights up under the mouse
  // Fold arrows: a null picture draws the style's arrow in the palette's colours.
  QPixmap headerButtonFold;
  QPixmap headerButtonFoldOver;
  QPixmap headerButtonUnfold;
  QPixmap headerButtonUnfoldOver;
  QSize headerButtonSize;
  int groupFoldSteps;  // steps of the fold animation (0: fold at once)
  int groupFoldDelay;  // milliseconds between steps
  FoldEffect groupFoldEffect;
  bool groupFoldThaw;
  QString actionStyle;  // style sheet of the panel; empty keeps the palette's look
};

}  // namespace QSint

#include "actionpanelscheme.h"

namespace QSint {

ActionPanelScheme::ActionPanelScheme()
    : headerSize(28),
      headerAnimation(true),
      headerButtonSize(18, 18),
      groupFoldSteps(20),
      groupFoldDelay(15),
      groupFoldEffect(NoFolding),
      groupFoldThaw(true) {}

ActionPanelScheme* ActionPanelScheme::defaultScheme() {
  static ActionPanelScheme* scheme = new ActionPanelScheme;
  return scheme;
}

}  // namespace QSint

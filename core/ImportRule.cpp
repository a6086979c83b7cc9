#include "ImportRule.h"

namespace {
QJX_GF_IMPORT_RULE MakeDefaultRule() {
  QJX_GF_IMPORT_RULE rule;
  rule.VideoFiles = L"*.3gp;*.3g2;*.avi;*.mts;*.m2ts;*.mp4;*.mov;";
  rule.ImportFolders = L"DCIM;*Picture*;*Video*";
  return rule;
}
}  // namespace

// Its strings need nothing but the heap, so its place among the static objects does not
// matter.
QJX_GF_IMPORT_RULE DefaultImportRuleOption = MakeDefaultRule();

#include "ImportRule.h"

// The defaults of DefaultImportRuleOption, which is defined with the library's other
// process-wide objects (core/Globals.cpp).
QJX_GF_IMPORT_RULE MakeDefaultImportRule() {
  QJX_GF_IMPORT_RULE rule;
  rule.VideoFiles = L"*.3gp;*.3g2;*.avi;*.mts;*.m2ts;*.mp4;*.mov;";
  rule.ImportFolders = L"DCIM;*Picture*;*Video*";
  return rule;
}

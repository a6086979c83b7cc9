#pragma once
// Numbers in settings and texts are written and read in the C locale, whatever the user's
// locale says (a German LC_NUMERIC would otherwise turn 2.5 into "2,5").

namespace jxplatform {

// While alive, the calling thread formats and parses numbers in the C locale. Only the
// numeric category changes: text arguments still convert with the thread's character set.
class CLocaleScope {
 public:
  CLocaleScope();
  ~CLocaleScope();
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

 private:
  void* m_previous;
  void* m_numericC;
};

}  // namespace jxplatform

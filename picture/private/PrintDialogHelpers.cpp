#include "PrintDialogHelpers.h"

namespace jxpicture {

TString<wchar_t, 8> ToW(const QString& s) {
  const std::wstring w = s.toStdWString();
  return TString<wchar_t, 8>(w.c_str());
}

void MakeUpright(CVXImage& picture) {
  if (picture.GetHeight() > 0 &&
      static_cast<float>(picture.GetWidth()) / static_cast<float>(picture.GetHeight()) > 1)
    picture.RotateLeft(nullptr);
}

bool PrepareUpright(CVXImage& picture) {
  picture.Convert24To32(nullptr);
  picture.Flip(false, true);
  MakeUpright(picture);
  return picture.IsValid();
}

bool LoadUpright(CVXImage& picture, const TString<wchar_t, 8>* name) {
  return picture.LoadFile(name ? name->c_str() : L"") && PrepareUpright(picture);
}

}  // namespace jxpicture

#pragma once
// What the parts of the print dialog share: lengths to two decimals, wide texts, and a picture
// as the painters and the crop dialog take it.
#include <QString>

#include "CVXImage.h"
#include "Rounding.h"
#include "TString.h"

namespace jxpicture {

// Lengths are kept and shown to two decimals.
inline double R2(double v) { return RoundDecimals(v, 2); }

TString<wchar_t, 8> ToW(const QString& s);

// A wide picture is handled upright: turned a quarter clockwise (as the flipped picture shows).
void MakeUpright(CVXImage& picture);
// A picture as the painters and the crop dialog take it: 32 bits, top row first, upright.
bool PrepareUpright(CVXImage& picture);
// A file the same way.
bool LoadUpright(CVXImage& picture, const TString<wchar_t, 8>* name);

}  // namespace jxpicture

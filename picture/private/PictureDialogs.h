#pragma once
// What the resize, print and crop dialogs share: the one centimetre-inch factor and the
// translation of their texts.
#include <QString>

namespace jxpicture {

// Centimetres per inch. Every conversion between the two goes through this value, not 2.54:
// the sizes hosts have stored and shown were computed with it.
constexpr double kCmPerInch = 2.539999918;

// The English text in the user-interface language (unchanged when there is no translation).
QString Tr(const char* english);

}  // namespace jxpicture

#pragma once
// The one centimetre-inch factor of the resize, print and crop dialogs.

namespace jxpicture {

// Centimetres per inch. Every conversion between the two goes through this value, not 2.54:
// the sizes hosts have stored and shown were computed with it.
constexpr double kCmPerInch = 2.539999918;

}  // namespace jxpicture

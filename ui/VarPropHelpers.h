#pragma once
// Moving plain numbers and translated option lists in and out of the host's variant
// properties. Numbers are written and read with "." whatever the user's locale.
#include "jxcore_export.h"

class QtVariantProperty;

// Sets the property's "enumNames" to the texts of items, an array ended by a null pointer
// (translated word by word when translate is set, see WordsToTranslatedStr). A null items
// leaves the property alone; an empty array gives an empty list.
JXCORE_EXPORT void AddVarPropOption(QtVariantProperty* property, const wchar_t* const* items,
                                    bool translate);
// Sets the property's value to the number as text: a whole number without a point, else
// decimals digits after the point; then suffix (UTF-8) when it is given and not empty.
JXCORE_EXPORT void FloatToQVProp(QtVariantProperty* property, float value, int decimals,
                                 const char* suffix);
// The leading number of the property's value text ("12.5 cm" gives 12.5); 0 without one.
JXCORE_EXPORT float QVPropToFloat(QtVariantProperty* property);
JXCORE_EXPORT int QVPropToInt(QtVariantProperty* property);

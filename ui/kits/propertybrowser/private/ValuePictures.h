#pragma once
// How values look in a browser and in their editors, drawn with the current palette and style
// so that they follow the skin.
#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>

namespace jxkit {

QIcon CheckBoxIcon(bool checked);
// A swatch of the colour over a chequer that shows through a translucent colour.
QIcon ColorIcon(const QColor& color);
QIcon FontIcon(const QFont& font);
// "[red, green, blue] (alpha)"
QString ColorText(const QColor& color);

}  // namespace jxkit

#pragma once
// What the widget helpers compute, apart from the windows they act on.
#include <QRect>
#include <QSize>
#include <QString>

class QDropEvent;

namespace jxui {

// The geometry CenterWidget gives on a work area: centred across, and up and down in the
// area's height less a twentieth of it and the title bar's height; counted from the area's
// own corner.
QRect CenterWidgetRect(const QRect& area, int titleBarHeight, const QSize& current,
                       float widthFraction, float heightFraction);
// The settings section of a window's size: "Widget\<w>x<h>\<name>" for the primary screen's
// work area, "Widget\<name>" without a screen.
QString WidgetSizeSection(const wchar_t* name);
// The local path of a drag's first address (its URL list, else the first line of its text
// when that starts with "file:///"), decoded; empty when it names no local file.
QString FirstDroppedPath(const QDropEvent* event);

}  // namespace jxui

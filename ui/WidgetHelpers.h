#pragma once
// Helpers around windows: centring on a screen with size fractions, a window's size kept per
// screen size in the settings, whether a drag carries an existing file or folder, a short tip
// near the desktop's corner, a folder picker, and identifier-like word lists ("Image_Quality")
// turned into display text, plain or translated.
#include <QString>

#include "TString.h"
#include "jxcore_export.h"

class QDropEvent;
class QWidget;

// Centres window on a screen's work area: the screen of the reference widget, else of the
// window's parent, else the primary screen. With both fractions above 0 the window gets that
// share of the work area (never wider than 16:9 of its height); otherwise it keeps its size.
JXCORE_EXPORT void CenterWidget(QWidget* window, QWidget* reference, float widthFraction,
                                float heightFraction);
// Applies the size stored for name at this screen size and centres the window; true when a
// stored size was applied. Without one the window is centred at the fractions.
JXCORE_EXPORT bool LoadWidgetSize(QWidget* window, const wchar_t* name, float widthFraction,
                                  float heightFraction);
// Stores the window's size for name at this screen size, unless it covers nine tenths of the
// work area or more (a maximised window leaves the stored size alone).
JXCORE_EXPORT void SaveWidgetSize(QWidget* window, const wchar_t* name);
// True when the drag's first address is a local file or folder that exists.
JXCORE_EXPORT bool IsDragFileValid(QDropEvent* event);
// Shows text as a tool tip for three seconds near the bottom-right corner of the work area.
// The number has no effect.
JXCORE_EXPORT void ShowTipTextOnDesktop(const QString& text, int unused);
// Asks for a folder; empty when cancelled.
JXCORE_EXPORT QString SelectFolder(const QString& startFolder, QWidget* parent);
// "Image_Quality" gives "Image Quality": every "_" becomes a blank.
JXCORE_EXPORT void WordsToFullStr(const wchar_t* words, TString<wchar_t, 8>& out);
// The same with every word translated; a word without a translation text is left out (its
// blank stays).
JXCORE_EXPORT void WordsToTranslatedStr(const wchar_t* words, TString<wchar_t, 8>& out);
JXCORE_EXPORT QString WordsToTranslatedStr(const wchar_t* words);

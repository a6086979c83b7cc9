#pragma once
// The file types the products accept, in three forms: wide extension lists and wide
// file-dialog filters (constant data), Qt file-dialog filter lists (built while the library
// loads) and Qt pattern lists ("*.rm *.rmvb ...", built by CJXCore::Init).
#include <QString>
#include <QStringList>

#include "jxcore_export.h"

// Extensions without dot, separated by ";".
extern JXCORE_EXPORT const wchar_t* const gszVideoSrcFileList;
extern JXCORE_EXPORT const wchar_t* const gszMediaSrcFileList;
extern JXCORE_EXPORT const wchar_t* const gszAudioSrcFileList;
extern JXCORE_EXPORT const wchar_t* const gszPictureSrcFileList;
extern JXCORE_EXPORT const wchar_t* const gszTextSrcFileList;

// "Description|patterns|" pairs, ending with "All Files (*.*)|*.*||".
extern JXCORE_EXPORT const wchar_t* const gszVideoSrcFileFilter;
extern JXCORE_EXPORT const wchar_t* const gszMediaSrcFileFilter;
extern JXCORE_EXPORT const wchar_t* const gszAudioSrcFileFilter;
extern JXCORE_EXPORT const wchar_t* const gszPictureSrcFileFilter;

// One Qt file-dialog filter per entry, "Description (*.a *.b)".
extern JXCORE_EXPORT QStringList gqstrVideoSrcFileFilter;
extern JXCORE_EXPORT QStringList gqstrMediaSrcFileFilter;
extern JXCORE_EXPORT QStringList gqstrAudioSrcFileFilter;
extern JXCORE_EXPORT QStringList gqstrPictureSrcFileFilter;
extern JXCORE_EXPORT QStringList gqstrTextSrcFileFilter;

// "*.ext" patterns separated by single blanks; empty until CJXCore::Init.
extern JXCORE_EXPORT QString gqstrVideoSrcFileList;
extern JXCORE_EXPORT QString gqstrAudioSrcFileList;
extern JXCORE_EXPORT QString gqstrMediaSrcFileList;  // video patterns, a blank, audio patterns

// Callback of EnumListItems: one item and the context; false stops the walk.
typedef bool (*PFN_ENUM_LIST_ITEM)(const wchar_t* item, void* context);

// Calls callback with each ";"-separated item of list, in order; false as soon as the callback
// returns false, else true (also for an empty or null list). Items but the last are passed in
// a buffer of 128 characters (at most 127 of them), the last one in place.
JXCORE_EXPORT bool EnumListItems(PFN_ENUM_LIST_ITEM callback, const wchar_t* list, void* context);
// Appends " " (unless the QString at context is empty), "*." and the item; returns true.
JXCORE_EXPORT bool AppendFilterPattern(const wchar_t* item, void* context);
// Fills the three pattern lists (called by CJXCore::Init).
JXCORE_EXPORT void InitSrcFileLists();

// The kinds of Qt filter list, for building them (the globals above are built with it).
enum JX_SRC_FILE_KIND { JX_SRC_VIDEO, JX_SRC_AUDIO, JX_SRC_MEDIA, JX_SRC_PICTURE, JX_SRC_TEXT };
JXCORE_EXPORT QStringList MakeSrcFileFilter(JX_SRC_FILE_KIND kind);

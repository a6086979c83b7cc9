#include "PictureDialogs.h"

#include "CMultiLanguage.h"

namespace jxpicture {

QString Tr(const char* english) { return gMultiLanguage.TranslateQ(QString::fromUtf8(english)); }

}  // namespace jxpicture

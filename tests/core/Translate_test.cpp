// The library's one translation helper: the language table for the library's own texts, and for
// a kit's texts a translation the host installed for Qt first.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>

#include "Translate.h"

namespace {

// A host's translation of one kit text.
class HostTranslator : public QTranslator {
 public:
  QString translate(const char* context, const char* source, const char*, int) const override {
    if (qstrcmp(context, "QtFilePathEdit") == 0 && qstrcmp(source, "Choose a file") == 0)
      return QStringLiteral("Datei w\u00E4hlen");
    return QString();
  }
  bool isEmpty() const override { return false; }
};

}  // namespace

TEST(Translate, AHostsQtTranslationWinsForKitTextsOnly) {
  HostTranslator host;
  ASSERT_TRUE(QCoreApplication::installTranslator(&host));
  EXPECT_EQ(jxcore::Tr("QtFilePathEdit", "Choose a file"), QStringLiteral("Datei w\u00E4hlen"));
  // Another context, and the library's own texts, are not the host's Qt translations: without
  // a language table they stay English.
  EXPECT_EQ(jxcore::Tr("QtTreePropertyBrowser", "Choose a file"), QStringLiteral("Choose a file"));
  EXPECT_EQ(jxcore::Tr("Choose a file"), QStringLiteral("Choose a file"));
  EXPECT_EQ(jxcore::Tr(QStringLiteral("Cancel")), QStringLiteral("Cancel"));
  QCoreApplication::removeTranslator(&host);
}

// The formats the core logs while the library loads, found from the plug-ins' metadata.
#include <gtest/gtest.h>

#include <QImageReader>
#include <QStringList>

#include "core/private/ImageFormats.h"

namespace {

TEST(ImageFormats, AsQtsImageReaderAnswers) {
  const QStringList found = jxcore::SupportedImageFormats();
  QStringList expected;
  for (const QByteArray& f : QImageReader::supportedImageFormats())
    expected << QString::fromLatin1(f);
  EXPECT_EQ(found, expected);
  EXPECT_TRUE(found.contains(QStringLiteral("png")));  // a built-in format
  EXPECT_TRUE(found.contains(QStringLiteral("svg")));  // a plug-in's
}

}  // namespace

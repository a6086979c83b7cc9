// The generated list of the library's translated texts is a language file to start from: it
// loads as one, holds the texts the library's own windows translate, and a copy with one line
// translated translates that text and no other.
#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <string>

#include "CLangLib.h"

namespace {

QString Q(const wchar_t* s) { return s ? QString::fromWCharArray(s) : QString(); }

QStringList ListLines() {
  QFile file(QStringLiteral(JXCORE_TEXTS_FILE));
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  if (!bytes.startsWith("\xff\xfe")) return {};
  const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                                          (bytes.size() - 2) / 2);
  return text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

}  // namespace

TEST(TranslatedTexts, EveryTextIsAnUntranslatedPair) {
  const QStringList lines = ListLines();
  ASSERT_FALSE(lines.isEmpty()) << JXCORE_TEXTS_FILE;
  ASSERT_EQ(lines.size() % 2, 0);
  QStringList sources;
  for (int i = 0; i < lines.size(); i += 2) {
    EXPECT_EQ(lines[i + 1], QLatin1Char(';') + lines[i]) << lines[i].toStdString();
    sources << lines[i];
  }
  // Texts of dialogs, message boxes, downloads, the print dialog's tables and the kits.
  for (const char* text : {"OK", "Cancel", "Please waiting", "Fail to print", "Download completed",
                           "Fail to extract Icon.zip!", "Automatic", "Wallet", "Choose a file"}) {
    EXPECT_TRUE(sources.contains(QString::fromUtf8(text))) << text;
  }
  EXPECT_EQ(sources.removeDuplicates(), 0);
}

TEST(TranslatedTexts, ACopyLoadsAsALanguageFile) {
  QStringList lines = ListLines();
  ASSERT_FALSE(lines.isEmpty());
  const int ok = lines.indexOf(QStringLiteral("OK"));
  ASSERT_GE(ok, 0);
  lines[ok + 1] = QStringLiteral("Gut");

  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("German.txt"));
  QFile out(path);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  const QString text = QChar(0xfeff) + lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
  out.write(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
  out.close();

  CLangLib lib;
  ASSERT_TRUE(lib.LoadLangFile(path.toStdWString().c_str()));
  EXPECT_EQ(Q(lib.Translate(L"OK", true)), QStringLiteral("Gut"));
  EXPECT_EQ(Q(lib.Translate(L"Cancel", false)), QString());  // still marked as not translated
}

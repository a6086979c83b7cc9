// The language-code table against Debian's iso-codes, and the three look-ups.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <string>

#include "LangCodes.h"

namespace {

TEST(LangCodes, EveryRowMatchesIsoCodes) {
  QFile file(QStringLiteral("/usr/share/iso-codes/json/iso_639-2.json"));
  if (!file.open(QIODevice::ReadOnly)) GTEST_SKIP() << "iso-codes is not installed";
  const QJsonArray entries =
      QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("639-2")).toArray();
  ASSERT_GT(entries.size(), 400);
  // Bibliographic code (the terminological one when there is no other) -> two-letter code.
  QMap<QString, QString> alpha2;
  for (const QJsonValue& v : entries) {
    const QJsonObject e = v.toObject();
    const QString code3 = e.contains(QStringLiteral("bibliographic"))
                              ? e.value(QStringLiteral("bibliographic")).toString()
                              : e.value(QStringLiteral("alpha_3")).toString();
    alpha2[code3] = e.value(QStringLiteral("alpha_2")).toString();
  }
  int rows = 0;
  for (const ST_LANGUAGE_STR* row = gszLangNameCodeList; row->szName; ++row, ++rows) {
    SCOPED_TRACE(row->szName);
    ASSERT_NE(row->szCode3, nullptr);
    ASSERT_NE(row->szCode2, nullptr);
    const QString code3 = QString::fromLatin1(row->szCode3);
    ASSERT_TRUE(alpha2.contains(code3)) << row->szCode3;
    EXPECT_EQ(alpha2[code3], QString::fromLatin1(row->szCode2));
  }
  EXPECT_EQ(rows, JX_LANG_CODE_COUNT);
  EXPECT_EQ(gszLangNameCodeList[JX_LANG_CODE_COUNT].szCode3, nullptr);
}

TEST(LangCodes, NameLookups) {
  struct Case {
    const char* name;
    const char* code2;  // null: no row
    const char* code3;
  };
  const Case cases[] = {
      {"Chinese", "zh", "chi"},
      {"chinese", "zh", "chi"},
      {"CHINESE", "zh", "chi"},
      {"Chinese-Traditional", "zh", "chi"},
      {"Norwegian", "nb", "nob"},  // the first of its two rows
      {"Fulah", "ff", "ful"},
      {"Portuguese", "pt", "por"},
      {"Luba-Katanga", nullptr, nullptr},  // cut at its own "-"
      {"Volap\xA8\xB9k", "vo", "vol"},     // the GBK form of its name
      {"Volapuk", nullptr, nullptr},
      {"", nullptr, nullptr},
      {nullptr, nullptr, nullptr},
      {"Klingon", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name ? c.name : "null");
    const char* code2 = GetLang2Str(c.name);
    const char* code3 = GetLang3Str(c.name);
    if (c.code2) {
      ASSERT_NE(code2, nullptr);
      EXPECT_STREQ(code2, c.code2);
      ASSERT_NE(code3, nullptr);
      EXPECT_STREQ(code3, c.code3);
    } else {
      EXPECT_EQ(code2, nullptr);
      EXPECT_EQ(code3, nullptr);
    }
  }
  // Only the first 31 characters of a name count.
  const std::string longName = "English" + std::string(33, ' ');
  EXPECT_EQ(GetLang2Str(longName.c_str()), nullptr);
  EXPECT_STREQ(GetLang2Str(("German" + std::string(40, '-')).c_str()), "de");
}

TEST(LangCodes, CodeLookupsAndWideForms) {
  EXPECT_STREQ(GetLangFullStr("ger"), "German");
  EXPECT_STREQ(GetLangFullStr("de"), "German");
  EXPECT_STREQ(GetLangFullStr("DE"), "German");
  EXPECT_EQ(GetLangFullStr("deu"), nullptr);  // terminological codes are not in the table
  EXPECT_STREQ(GetLangFullStr("no"), "Norwegian");
  EXPECT_EQ(GetLangFullStr(static_cast<const char*>(nullptr)), nullptr);

  EXPECT_STREQ(GetLang2Str(L"Chinese").c_str(), L"zh");
  EXPECT_STREQ(GetLang3Str(L"german").c_str(), L"ger");
  EXPECT_STREQ(GetLangFullStr(L"fr").c_str(), L"French");
  const TString<wchar_t, 8> none = GetLang2Str(L"Klingon");
  EXPECT_EQ(none.buffer, nullptr);
  EXPECT_STREQ(GetLang2Str(static_cast<const wchar_t*>(nullptr)).c_str(), L"");
  // The wide name of Volapük in the GBK bytes, each byte one character.
  EXPECT_STREQ(GetLang2Str(L"Volap\u00A8\u00B9k").c_str(), L"vo");
  EXPECT_STREQ(GetLangFullStr(L"vo").c_str(), L"Volap\u00A8\u00B9k");
}

}  // namespace

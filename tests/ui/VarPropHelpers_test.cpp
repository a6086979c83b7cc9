// Numbers and option lists in and out of variant properties, also under a German locale.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <clocale>
#include <cstdlib>
#include <memory>

#include "CMultiLanguage.h"
#include "VarPropHelpers.h"
#include "qtvariantproperty.h"
#include "tests/core/CoreTestUtil.h"

namespace {

class VarProp : public ::testing::Test {
 protected:
  QtVariantProperty* Text(const QString& value) {
    QtVariantProperty* p = manager.addProperty(QVariant::String, QStringLiteral("text"));
    p->setValue(value);
    return p;
  }
  QtVariantPropertyManager manager;
};

// The numeric locale of the whole process, for the length of a test.
class NumericLocale {
 public:
  explicit NumericLocale(const char* name) : m_old(std::setlocale(LC_NUMERIC, nullptr)) {
    m_ok = std::setlocale(LC_NUMERIC, name) != nullptr;
  }
  ~NumericLocale() { std::setlocale(LC_NUMERIC, m_old.c_str()); }
  bool ok() const { return m_ok; }

 private:
  std::string m_old;
  bool m_ok;
};

}  // namespace

TEST_F(VarProp, FloatToQVPropText) {
  const struct {
    float value;
    int decimals;
    const char* suffix;
    const char* expected;
  } rows[] = {
      {2.0f, 3, " cm", "2 cm"},
      {2.5f, 3, " cm", "2.500 cm"},
      {2.5f, 3, nullptr, "2.500"},
      {2.5f, 3, "", "2.500"},
      {2.0f, 3, nullptr, "2"},
      {-0.0f, 2, nullptr, "0"},
      {-1.26f, 1, "%", "-1.3%"},
      {1e9f, 2, nullptr, "1000000000"},
      {0.1f, 0, " \xC2\xB0", "0 \u00B0"},  // the suffix is UTF-8
  };
  QtVariantProperty* p = Text(QString());
  for (const auto& r : rows) {
    FloatToQVProp(p, r.value, r.decimals, r.suffix);
    EXPECT_EQ(p->value().toString(), QString::fromUtf8(r.expected)) << r.value << " " << r.decimals;
  }
}

TEST_F(VarProp, QVPropToNumbers) {
  const struct {
    const char* text;
    float f;
    int i;
  } rows[] = {
      {"12.5 cm", 12.5f, 12}, {"7.9", 7.9f, 7},       {"cm 12", 0, 0}, {"", 0, 0},
      {"  3.25mm", 3.25f, 3}, {"-4.5 px", -4.5f, -4}, {"1e2", 100, 1}, {"12,5", 12, 12},
  };
  for (const auto& r : rows) {
    QtVariantProperty* p = Text(QString::fromUtf8(r.text));
    EXPECT_FLOAT_EQ(QVPropToFloat(p), r.f) << r.text;
    EXPECT_EQ(QVPropToInt(p), r.i) << r.text;
  }
  // A number property reads the same through its text.
  QtVariantProperty* d = manager.addProperty(QVariant::Double, QStringLiteral("d"));
  d->setValue(2.75);
  EXPECT_FLOAT_EQ(QVPropToFloat(d), 2.75f);
  EXPECT_EQ(QVPropToInt(d), 2);
}

// A German host: the C library would read "12.5" as 12 and write "2,5"; the helpers do not.
TEST_F(VarProp, GermanLocaleStillReadsAndWritesPoints) {
  NumericLocale german("de_DE.UTF-8");
  ASSERT_TRUE(german.ok()) << "no de_DE.UTF-8 locale (LOCPATH=" << qgetenv("LOCPATH").constData()
                           << ")";
  ASSERT_EQ(std::atof("12.5"), 12.0) << "the locale does not write a decimal comma";
  QtVariantProperty* p = Text(QStringLiteral("12.5 cm"));
  EXPECT_FLOAT_EQ(QVPropToFloat(p), 12.5f);
  EXPECT_EQ(QVPropToInt(p), 12);
  FloatToQVProp(p, 2.5f, 2, " cm");
  EXPECT_EQ(p->value().toString(), QStringLiteral("2.50 cm"));
  EXPECT_FLOAT_EQ(QVPropToFloat(p), 2.5f);
  // The thread's locale is back as it was.
  EXPECT_EQ(std::atof("12.5"), 12.0);
}

TEST_F(VarProp, AddVarPropOption) {
  QtVariantProperty* e = manager.addProperty(QtVariantPropertyManager::enumTypeId(), "e");
  const QStringList before{QStringLiteral("keep")};
  e->setAttribute(QStringLiteral("enumNames"), before);
  int attributes = 0;
  QObject::connect(&manager, &QtVariantPropertyManager::attributeChanged, [&] { ++attributes; });

  AddVarPropOption(e, nullptr, false);
  EXPECT_EQ(e->attributeValue(QStringLiteral("enumNames")).toStringList(), before);
  EXPECT_EQ(attributes, 0);

  const wchar_t* const empty[] = {nullptr};
  AddVarPropOption(e, empty, false);
  EXPECT_TRUE(e->attributeValue(QStringLiteral("enumNames")).toStringList().isEmpty());
  EXPECT_EQ(e->value().toInt(), -1);

  const wchar_t* const items[] = {L"Image_Quality", L"Fit_To_Window", nullptr};
  AddVarPropOption(e, items, false);
  EXPECT_EQ(e->attributeValue(QStringLiteral("enumNames")).toStringList(),
            QStringList({QStringLiteral("Image_Quality"), QStringLiteral("Fit_To_Window")}));

  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString file = dir.filePath("German.txt");
  ASSERT_TRUE(jxcoretest::WriteUtf16(file, "Image\r\nBild\r\nQuality\r\nQualit\u00e4t\r\n"));
  ASSERT_TRUE(gMultiLanguage.m_LangLib.LoadLangFile(file.toStdWString().c_str()));
  AddVarPropOption(e, items, true);
  gMultiLanguage.m_LangLib.ClearTranslations();
  EXPECT_EQ(
      e->attributeValue(QStringLiteral("enumNames")).toStringList(),
      QStringList({QString::fromUtf8("Bild Qualit\u00e4t"), QStringLiteral("Fit To Window")}));

  // A string-list property takes its choices the same way.
  QtVariantProperty* s = manager.addProperty(QtVariantPropertyManager::strListTypeId(), "s");
  AddVarPropOption(s, items, false);
  EXPECT_EQ(s->attributeValue(QStringLiteral("enumNames")).toStringList().count(), 2);
}

TEST_F(VarProp, NullPropertyDoesNothing) {
  const wchar_t* const items[] = {L"A", nullptr};
  AddVarPropOption(nullptr, items, true);
  FloatToQVProp(nullptr, 1.5f, 1, "x");
  EXPECT_EQ(QVPropToFloat(nullptr), 0.0f);
  EXPECT_EQ(QVPropToInt(nullptr), 0);
}

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QRandomGenerator>
#include <cstring>
#include <dlfcn.h>

// The digest is internal to the library (not exported); the tests link the internals.
#include "MD5.h"

namespace {
std::string Hex(const QByteArray& bytes) {
  char out[33];
  std::memset(out, 'x', sizeof out);
  MD5HexString(bytes.constData(), static_cast<uint32_t>(bytes.size()), out);
  return std::string(out);
}
}  // namespace

TEST(MD5, RfcTestValues) {
  struct Case {
    const char* text;
    const char* digest;
  };
  const Case cases[] = {
      {"", "D41D8CD98F00B204E9800998ECF8427E"},
      {"a", "0CC175B9C0F1B6A831C399E269772661"},
      {"abc", "900150983CD24FB0D6963F7D28E17F72"},
      {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
      {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57EDF4A22BE3C955AC49DA2E2107B67A"},
  };
  for (const auto& c : cases) EXPECT_EQ(Hex(QByteArray(c.text)), c.digest) << c.text;
  char out[33];
  MD5HexString(nullptr, 0, out);
  EXPECT_STREQ(out, "D41D8CD98F00B204E9800998ECF8427E");
}

// Every length across several block boundaries, against Qt's digest, upper case only.
TEST(MD5, EveryLengthUpTo300MatchesQt) {
  QByteArray data(300, '\0');
  QRandomGenerator rng(12345);
  for (auto& c : data) c = static_cast<char>(rng.bounded(256));
  for (int n = 0; n <= 300; ++n) {
    const QByteArray part = data.left(n);
    const std::string expected =
        QCryptographicHash::hash(part, QCryptographicHash::Md5).toHex().toUpper().toStdString();
    ASSERT_EQ(Hex(part), expected) << "length " << n;
  }
}

TEST(MD5, PiecewiseUpdatesEqualOneUpdate) {
  QByteArray data(1000, '\0');
  for (int i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7 + 3);
  const QByteArray expected = QCryptographicHash::hash(data, QCryptographicHash::Md5);
  for (int step : {1, 3, 63, 64, 65, 200}) {
    MD5State ctx;
    MD5Init(&ctx);
    for (int pos = 0; pos < data.size(); pos += step)
      MD5Update(&ctx, reinterpret_cast<const uint8_t*>(data.constData()) + pos,
                static_cast<uint32_t>(std::min(step, static_cast<int>(data.size()) - pos)));
    uint8_t digest[16];
    MD5Final(&ctx, digest);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(digest), 16), expected) << "step " << step;
  }
}

TEST(MD5, StaysInternalToTheLibrary) {
  void* lib = dlopen(JXTEST_BINARY_DIR "/../libJXCore.so.1", RTLD_LAZY);
  ASSERT_NE(lib, nullptr) << dlerror();
  EXPECT_EQ(dlsym(lib, "_Z12MD5HexStringPKvjPc"), nullptr);
  EXPECT_EQ(dlsym(lib, "_Z12MD5TransformPjPKh"), nullptr);
  dlclose(lib);
}

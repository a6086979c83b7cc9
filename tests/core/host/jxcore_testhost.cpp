// A small host program for the core tests. It checks what loading the library sets up before
// any QApplication exists, and runs the language start-up the way a host does, from its own
// folder (the tests copy it next to a "Language" folder of their own).
//
//   jxcore_testhost static <expected QT_SCALE_FACTOR or "unset">
//   jxcore_testhost lang [select <name>]     prints the language state after Init, one key=value
//                                            per line, optionally after SelectLanguage
//   jxcore_testhost highdpi <0|1>            checks CJXCore::IsHighDPI on the display it is given
#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <JXCore/CJXCore.h>
#include <JXCore/CMultiLanguage.h>

namespace {

int failures = 0;

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "FAILED: %s\n", what);
    ++failures;
  }
}

QString Q(const wchar_t* text) { return QString::fromWCharArray(text); }

void Print(const char* key, const QString& value) {
  std::printf("%s=%s\n", key, value.toUtf8().constData());
}

int RunStatic(int argc, char** argv, const char* expected) {
  // Nothing below may create the application object before these checks.
  Check(QCoreApplication::instance() == nullptr, "no application before main");
  Check(QCoreApplication::testAttribute(Qt::AA_EnableHighDpiScaling), "AA_EnableHighDpiScaling");
  Check(QCoreApplication::testAttribute(Qt::AA_UseHighDpiPixmaps), "AA_UseHighDpiPixmaps");
  Check(QGuiApplication::highDpiScaleFactorRoundingPolicy() ==
            Qt::HighDpiScaleFactorRoundingPolicy::PassThrough,
        "rounding policy PassThrough");
  const char* numeric = std::setlocale(LC_NUMERIC, nullptr);
  Check(numeric && std::strcmp(numeric, "C") == 0, "LC_NUMERIC is C at load");
  const char* scale = std::getenv("QT_SCALE_FACTOR");
  if (std::strcmp(expected, "unset") == 0)
    Check(scale == nullptr, "QT_SCALE_FACTOR unset");
  else
    Check(scale && std::strcmp(scale, expected) == 0, "QT_SCALE_FACTOR value");
  const QString exeDir =
      QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).absolutePath();
  Check(QCoreApplication::libraryPaths().contains(exeDir), "host folder among the library paths");

  QApplication app(argc, argv);
  Check(QCoreApplication::libraryPaths().contains(exeDir),
        "host folder still among the library paths with the application");
  // The application object sets the user's numerics; the test says which ones it expects, so
  // that the check after Init is not met by a locale that happens to be missing.
  if (const char* expect = std::getenv("JXTEST_APP_NUMERIC")) {
    numeric = std::setlocale(LC_NUMERIC, nullptr);
    Check(numeric && std::strcmp(numeric, expect) == 0, "the application set the user's numerics");
  }
  gJXCore.Init(L"Jaxtorin\\GlimmoraTools", L"1.0");
  numeric = std::setlocale(LC_NUMERIC, nullptr);
  Check(numeric && std::strcmp(numeric, "C") == 0, "LC_NUMERIC is C after Init");
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", 2.5);
  Check(std::strcmp(text, "2.5") == 0, "printf uses a point");
  gJXCore.Release();
  return failures == 0 ? 0 : 1;
}

int RunLang(int argc, char** argv) {
  QApplication app(argc, argv);
  gJXCore.Init(L"Jaxtorin\\GlimmoraTools", L"1.0");
  if (argc >= 4 && std::strcmp(argv[2], "select") == 0) {
    const std::wstring name = QString::fromUtf8(argv[3]).toStdWString();
    Print("select", gMultiLanguage.SelectLanguage(name.c_str()) ? "ok" : "refused");
  }
  Print("configured", Q(gMultiLanguage.GetLanguageName(true)));
  Print("effective", Q(gMultiLanguage.GetLanguageName(false)));
  Print("langid", QString::number(CMultiLanguage::GetSystemDefaultLangID(), 16));
  Print("Video", gJXCore.m_qVideoText);
  Print("Audio", gJXCore.m_qAudioText);
  Print("Save", Q(gMultiLanguage.TranslateString(L"Save")));
  Print("count", QString::number(gMultiLanguage.m_LangLib.GetTranslationCount()));
  std::fflush(stdout);
  gJXCore.Release();
  return 0;
}

int RunHighDpi(int argc, char** argv, bool expected) {
  Check(!CJXCore::IsHighDPI(), "IsHighDPI is false before the application exists");
  QApplication app(argc, argv);
  Check(CJXCore::IsHighDPI() == expected, "IsHighDPI of the primary screen");
  return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "static") == 0) return RunStatic(argc, argv, argv[2]);
  if (argc >= 2 && std::strcmp(argv[1], "lang") == 0) return RunLang(argc, argv);
  if (argc >= 3 && std::strcmp(argv[1], "highdpi") == 0)
    return RunHighDpi(argc, argv, std::strcmp(argv[2], "1") == 0);
  std::fprintf(
      stderr,
      "usage: jxcore_testhost static <scale|unset> | lang [select <name>] | highdpi <0|1>\n");
  return 2;
}

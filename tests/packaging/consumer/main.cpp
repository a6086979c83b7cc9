// A host that uses a few foundation calls through the installed umbrella header only.
#include <JXCore/JXCore.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <fstream>
#include <string>

static int gFailures = 0;

static void Check(bool ok, const char* what) {
  std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
  if (!ok) ++gFailures;
}

// The libJXCore.so this process has mapped must come from the installed prefix.
static bool RunsOnInstalledLibrary(const char* prefix) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  bool found = false;
  while (std::getline(maps, line)) {
    if (line.find("libJXCore.so") == std::string::npos) continue;
    const std::string path = line.substr(line.find('/'));
    if (path.compare(0, std::strlen(prefix), prefix) != 0) {
      std::printf("library from elsewhere: %s\n", path.c_str());
      return false;
    }
    if (!found) std::printf("library: %s\n", path.c_str());
    found = true;
  }
  return found;
}

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: jxcore_consumer <install prefix>\n");
    return 2;
  }
  Check(RunsOnInstalledLibrary(argv[1]), "runs on the installed library");

  TString<wchar_t, 8> text;
  text.Format(L"%s_%d", L"wide", 42);
  Check(std::wcscmp(text.c_str(), L"wide_42") == 0, "TString::Format");

  wchar_t number[64];
  Check(std::wcscmp(I64ToGroupedWStr(1234567, number), L"1,234,567") == 0, "I64ToGroupedWStr");
  Check(CompareVerStr(L"1.2", L"1.2.1") && !CompareVerStr(L"1.10", L"1.9"), "CompareVerStr");
  Check(SecondToHMSStr(3725.4f) == QStringLiteral("01:02:05"), "SecondToHMSStr");

  TMap<CIStrW, int> map;
  int one = 1;
  map.Insert(CIStrW(L"Icon"), &one);
  Check(map.Find(CIStrW(L"ICON")) != map.end(), "TMap with case-free keys");

  TList<TString<wchar_t, 8>> files;
  files.AddTail(L"/tmp/a.jpg");
  files.AddTail(L"/tmp/b.jpg");
  Check(files.GetCount() == 2, "TList");

  Check(gpCfg == &theCfg, "gpCfg points at theCfg");
  theCfg.SetAppName(L"JXCoreConsumer\\Check");
  Check(theCfg.SetString(L"Section", L"Name", L"value") && theCfg.SetInt(nullptr, L"Count", 7),
        "CCfg writes");
  TString<wchar_t, 8> value;
  theCfg.GetString(value, L"Section", L"Name", L"missing");
  Check(std::wcscmp(value.c_str(), L"value") == 0 && theCfg.GetInt(nullptr, L"Count", 0) == 7,
        "CCfg reads back");

  const char* home = std::getenv("HOME");
  std::wstring ini = home ? std::wstring(home, home + std::strlen(home)) + L"/consumer.ini"
                          : std::wstring(L"/tmp/jxcore-consumer.ini");
  {
    CINIFile out;
    out.WriteString(L"Mod", L"Version", L"1.0.2");
    Check(out.Save(ini.c_str()), "CINIFile::Save");
  }
  CINIFile in;
  wchar_t read[64] = {};
  Check(in.Open(ini.c_str()) && in.ReadString(L"mod", L"version", read, L"", 64) &&
            std::wcscmp(read, L"1.0.2") == 0,
        "CINIFile reads back");

  return gFailures == 0 ? 0 : 1;
}

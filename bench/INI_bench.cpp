// INI files against QSettings (IniFormat), and the UTF-16 line file against Qt's own read and
// split. One side of one row per run (bench/cases/ini.py drives it):
//   jxbench_INI readall ours|qsettings FILE SECTIONS KEYS   open, then read every key
//   jxbench_INI parse   ours|qsettings FILE                 open and parse
//   jxbench_INI save    ours|qsettings FILE OUT SECTIONS KEYS  change one key, write the file
//   jxbench_INI utf16   ours|qt FILE                        read a UTF-16 file into lines
// The files hold sections "Section<i>" of keys "key<j>" with plain values (no characters that
// either reader treats specially). Each prints "JXBENCH seconds=" and "JXBENCH cpu_seconds="
// (in-process, medians of several runs: wall clock and the thread's CPU time) and "digest=" of
// what it read, so both sides must have read the same.
#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "BenchUtil.h"
#include <JXCore/CINIFile.h>
#include <JXCore/CUTXTFile.h>

namespace {

struct Names {
  std::vector<std::wstring> sections, keys;
  std::vector<QString> paths;  // "Section<i>/key<j>" for QSettings
  Names(int sectionCount, int keyCount) {
    for (int s = 0; s < sectionCount; ++s) sections.push_back(L"Section" + std::to_wstring(s));
    for (int k = 0; k < keyCount; ++k) keys.push_back(L"key" + std::to_wstring(k));
    for (int s = 0; s < sectionCount; ++s)
      for (int k = 0; k < keyCount; ++k)
        paths.push_back(QStringLiteral("Section%1/key%2").arg(s).arg(k));
  }
};

std::wstring W(const char* s) { return QString::fromLocal8Bit(s).toStdWString(); }

// Every value, "<section>/<key>=<value>\n" in name order.
QByteArray ReadAllOurs(const std::wstring& path, const Names& names) {
  CINIFile ini;
  if (!ini.Open(path.c_str())) return QByteArray();
  QByteArray out;
  wchar_t buf[CINIFile::kItemLimit + 1];
  for (const std::wstring& s : names.sections)
    for (const std::wstring& k : names.keys) {
      ini.ReadString(s.c_str(), k.c_str(), buf, L"");
      out += QString::fromStdWString(s + L"/" + k + L"=" + buf + L"\n").toUtf8();
    }
  return out;
}

QByteArray ReadAllQSettings(const QString& path, const Names& names) {
  QSettings ini(path, QSettings::IniFormat);
  QByteArray out;
  for (const QString& p : names.paths) out += (p + "=" + ini.value(p).toString() + "\n").toUtf8();
  return out;
}

int ReadAll(bool ours, const char* file, int sections, int keys) {
  const Names names(sections, keys);
  const std::wstring wpath = W(file);
  const QString qpath = QString::fromLocal8Bit(file);
  // The timed runs read the values only; the text for the digest is built once afterwards.
  const jxbench::Timing seconds = jxbench::Measure(
      [&] {
        if (ours) {
          CINIFile ini;
          ini.Open(wpath.c_str());
          wchar_t buf[CINIFile::kItemLimit + 1];
          size_t total = 0;
          for (const std::wstring& s : names.sections)
            for (const std::wstring& k : names.keys) {
              ini.ReadString(s.c_str(), k.c_str(), buf, L"");
              total += std::wcslen(buf);
            }
          if (!total) std::fprintf(stderr, "nothing read\n");
        } else {
          QSettings ini(qpath, QSettings::IniFormat);
          int total = 0;
          for (const QString& p : names.paths) total += ini.value(p).toString().size();
          if (!total) std::fprintf(stderr, "nothing read\n");
        }
      },
      3);
  jxbench::Figures(seconds);
  jxbench::Digest(ours ? ReadAllOurs(wpath, names) : ReadAllQSettings(qpath, names));
  return 0;
}

int Parse(bool ours, const char* file) {
  const std::wstring wpath = W(file);
  const QString qpath = QString::fromLocal8Bit(file);
  int count = 0;
  const jxbench::Timing seconds = jxbench::Measure([&] {
    if (ours) {
      CINIFile ini;
      ini.Open(wpath.c_str());
      count = 0;
      for (INI_SECTION& s : ini.m_lstSections) count += s.entries.count;
    } else {
      QSettings ini(qpath, QSettings::IniFormat);
      count = ini.allKeys().size();
    }
  });
  jxbench::Figures(seconds);
  std::printf("digest=keys:%d\n", count);
  return 0;
}

int Save(bool ours, const char* file, const char* outFile, int sections, int keys) {
  const QString qout = QString::fromLocal8Bit(outFile);
  const std::wstring wout = W(outFile);
  int i = 0;
  jxbench::Timing seconds;
  if (ours) {
    CINIFile ini;
    ini.Open(W(file).c_str());
    seconds = jxbench::Measure([&] {
      ini.WriteString(L"Section7", L"key3", std::to_wstring(++i).c_str());
      ini.Save(wout.c_str());
    });
    ini.WriteString(L"Section7", L"key3", L"final");
    ini.Save(wout.c_str());
  } else {
    QFile::remove(qout);
    QFile::copy(QString::fromLocal8Bit(file), qout);
    QSettings ini(qout, QSettings::IniFormat);
    ini.allKeys();
    seconds = jxbench::Measure([&] {
      ini.setValue(QStringLiteral("Section7/key3"), QString::number(++i));
      ini.sync();
    });
    ini.setValue(QStringLiteral("Section7/key3"), QStringLiteral("final"));
    ini.sync();
  }
  jxbench::Figures(seconds);
  // What the written file holds, read back by the side's own reader.
  const Names names(sections, keys);
  jxbench::Digest(ours ? ReadAllOurs(wout, names) : ReadAllQSettings(qout, names));
  return 0;
}

// All lines joined by "\n", as UTF-16 bytes.
QByteArray JoinLines(const QStringList& lines) {
  const QString all = lines.join(QLatin1Char('\n'));
  return QByteArray(reinterpret_cast<const char*>(all.utf16()), all.size() * 2);
}

int Utf16(bool ours, const char* file) {
  QStringList lines;
  const jxbench::Timing seconds = jxbench::Measure(
      [&] {
        lines.clear();
        if (ours) {
          CUTXTFile f;
          f.Open(W(file).c_str());
          lines.reserve(f.m_lstLines.count);
          for (const wchar_t* l : f.m_lstLines) lines.append(QString::fromWCharArray(l));
        } else {
          static const QRegularExpression ends(QStringLiteral("[\r\n]+"));
          QFile f(QString::fromLocal8Bit(file));
          f.open(QIODevice::ReadOnly);
          const QByteArray bytes = f.readAll();
          const QString text = QString::fromUtf16(
              reinterpret_cast<const char16_t*>(bytes.constData()) + 1, bytes.size() / 2 - 1);
          lines = text.split(ends, Qt::SkipEmptyParts);
        }
      },
      3);
  jxbench::Figures(seconds);
  jxbench::Digest(JoinLines(lines));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc >= 4) {
    const std::string mode = argv[1];
    const bool ours = std::strcmp(argv[2], "ours") == 0;
    if (mode == "readall" && argc == 6) return ReadAll(ours, argv[3], atoi(argv[4]), atoi(argv[5]));
    if (mode == "parse" && argc == 4) return Parse(ours, argv[3]);
    if (mode == "save" && argc == 7)
      return Save(ours, argv[3], argv[4], atoi(argv[5]), atoi(argv[6]));
    if (mode == "utf16" && argc == 4) return Utf16(ours, argv[3]);
  }
  std::fprintf(stderr,
               "usage: %s readall|parse|save|utf16 ours|qsettings|qt FILE [OUT] [SECTIONS KEYS]\n",
               argv[0]);
  return 2;
}

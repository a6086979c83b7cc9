// Start-up and translation of the core, linked like a host. One side of one row per run
// (bench/cases/core.py drives it):
//   jxbench_core startup COUNT                 QApplication, CJXCore::Init with the language file
//                                              of COUNT entries beside the program, Release
//   jxbench_core load ours|qhash FILE COUNT    read the language file into a table
//   jxbench_core translate ours|qhash FILE COUNT  look up every source and as many missing texts
// The peer of "startup" is jxbench_qapp (a bare QApplication). The language file pairs
// "Source text number <i> of the library" with its German translation (the case file writes
// it). "load" and "translate" print "JXBENCH seconds=" and "JXBENCH cpu_seconds=" (in-process:
// wall clock and the thread's CPU time) and a digest of every translation.
#include <QApplication>
#include <QFile>
#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BenchUtil.h"
#include <JXCore/CJXCore.h>
#include <JXCore/CLangLib.h>
#include <JXCore/CMultiLanguage.h>

namespace {

QString Source(int i) { return QStringLiteral("Source text number %1 of the library").arg(i); }

// Every source and as many texts that have no entry, in a fixed order.
std::vector<QString> Lookups(int count) {
  std::vector<QString> texts;
  for (int i = 0; i < count; ++i) {
    texts.push_back(Source(i));
    texts.push_back(QStringLiteral("Missing text %1").arg(i));
  }
  return texts;
}

// What a table of Qt's own makes of the file: pairs of lines, keys folded for the look-up.
QHash<QString, QString> LoadQHash(const QString& path) {
  QHash<QString, QString> table;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return table;
  const QByteArray bytes = f.readAll();
  const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()) + 1,
                                          bytes.size() / 2 - 1);
  const QVector<QStringRef> lines = text.splitRef(QStringLiteral("\r\n"));
  for (int i = 0; i + 1 < lines.size(); i += 2) {
    const QString key = lines[i].toString().toLower();
    if (!lines[i + 1].isEmpty() && !table.contains(key)) table.insert(key, lines[i + 1].toString());
  }
  return table;
}

QString TranslateQHash(const QHash<QString, QString>& table, const QString& text) {
  auto it = table.constFind(text.toLower());
  return it == table.constEnd() ? text : it.value();
}

QByteArray DigestText(const std::vector<QString>& translations) {
  QByteArray all;
  for (const QString& t : translations) all += t.toUtf8() + '\n';
  return all;
}

int Load(bool ours, const QString& path, int count) {
  const std::wstring wpath = path.toStdWString();
  const std::vector<QString> texts = Lookups(count);
  std::vector<QString> out;
  jxbench::Timing seconds;
  if (ours) {
    CLangLib lib;
    seconds = jxbench::Measure([&] { lib.LoadLangFile(wpath.c_str()); });
    for (const QString& t : texts)
      out.push_back(QString::fromWCharArray(lib.Translate(t.toStdWString().c_str(), true)));
  } else {
    QHash<QString, QString> table;
    seconds = jxbench::Measure([&] { table = LoadQHash(path); });
    for (const QString& t : texts) out.push_back(TranslateQHash(table, t));
  }
  jxbench::Figures(seconds);
  jxbench::Digest(DigestText(out));
  return 0;
}

int Translate(bool ours, const QString& path, int count) {
  const std::vector<QString> texts = Lookups(count);
  std::vector<std::wstring> wide;
  for (const QString& t : texts) wide.push_back(t.toStdWString());
  std::vector<QString> out(texts.size());
  jxbench::Timing seconds;
  if (ours) {
    CLangLib lib;
    lib.LoadLangFile(path.toStdWString().c_str());
    seconds = jxbench::Measure([&] {
                size_t n = 0;
                for (const std::wstring& t : wide) n += std::wcslen(lib.Translate(t.c_str(), true));
                if (!n) std::fprintf(stderr, "nothing translated\n");
              }) /
              static_cast<double>(texts.size());
    for (size_t i = 0; i < texts.size(); ++i)
      out[i] = QString::fromWCharArray(lib.Translate(wide[i].c_str(), true));
  } else {
    const QHash<QString, QString> table = LoadQHash(path);
    seconds = jxbench::Measure([&] {
                int n = 0;
                for (const QString& t : texts) n += TranslateQHash(table, t).size();
                if (!n) std::fprintf(stderr, "nothing translated\n");
              }) /
              static_cast<double>(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) out[i] = TranslateQHash(table, texts[i]);
  }
  jxbench::Figures(seconds);
  jxbench::Digest(DigestText(out));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "startup") == 0) {
    QApplication app(argc, argv);
    gJXCore.Init(L"JXBench\\GlimmoraTools", L"1.0");
    const int count = gMultiLanguage.m_LangLib.GetTranslationCount();
    gJXCore.Release();
    if (count != std::atoi(argv[2])) {
      std::fprintf(stderr, "the translation table holds %d entries\n", count);
      return 1;
    }
    return 0;
  }
  if (argc == 5) {
    QCoreApplication app(argc, argv);
    const bool ours = std::strcmp(argv[2], "ours") == 0;
    const QString path = QString::fromLocal8Bit(argv[3]);
    const int count = std::atoi(argv[4]);
    if (std::strcmp(argv[1], "load") == 0) return Load(ours, path, count);
    if (std::strcmp(argv[1], "translate") == 0) return Translate(ours, path, count);
  }
  std::fprintf(stderr, "usage: %s startup COUNT | load|translate ours|qhash FILE COUNT\n", argv[0]);
  return 2;
}

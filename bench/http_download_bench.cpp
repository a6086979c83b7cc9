// Download throughput of the two HTTP downloaders from a local server.
//
//   jxbench_http_download fetch chttp|qhttp URL FILE   one download, exit code 0 on success
//                                                      (bench/http_download.sh measures these)
//   jxbench_http_download [benchmark flags]            Google Benchmark runs of both against
//                                                      $JXBENCH_HTTP_URL into a temporary folder
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <string>

#include "CHttpDownload.h"
#include "QHttpDownloader.h"

namespace {

bool FetchWithCHttp(const std::string& url, const std::string& file) {
  CHttpDownload dl;
  const int rc = dl.DownloadToFileA(url.c_str(), file.c_str());
  if (rc != 0) std::fprintf(stderr, "CHttpDownload: %s\n", dl.GetErrorText().c_str());
  return rc == 0;
}

bool FetchWithQHttp(const std::string& url, const std::string& file) {
  QHttpDownloader dl;
  const bool ok = dl.DownloadFile(QString::fromStdString(url), QString::fromStdString(file), 0);
  if (!ok) std::fprintf(stderr, "QHttpDownloader: %s\n", qPrintable(dl.m_strError));
  return ok;
}

std::string BenchUrl() {
  const char* url = std::getenv("JXBENCH_HTTP_URL");
  return url ? url : "http://127.0.0.1/files/big.bin";
}

template <bool (*Fetch)(const std::string&, const std::string&)>
void BM_Download(benchmark::State& state) {
  QTemporaryDir dir;
  const std::string file = (dir.path() + "/download.bin").toStdString();
  const std::string url = BenchUrl();
  int64_t bytes = 0;
  for (auto _ : state) {
    if (!Fetch(url, file)) {
      state.SkipWithError("download failed (is the server running?)");
      return;
    }
    bytes += QFileInfo(QString::fromStdString(file)).size();
    std::remove(file.c_str());
  }
  state.SetBytesProcessed(bytes);
}

BENCHMARK(BM_Download<FetchWithCHttp>)->Name("CHttpDownload")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Download<FetchWithQHttp>)->Name("QHttpDownloader")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc == 5 && std::strcmp(argv[1], "fetch") == 0) {
    const std::string which = argv[2];
    if (which == "chttp") return FetchWithCHttp(argv[3], argv[4]) ? 0 : 1;
    if (which == "qhttp") return FetchWithQHttp(argv[3], argv[4]) ? 0 : 1;
    std::fprintf(stderr, "unknown downloader %s\n", which.c_str());
    return 2;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}

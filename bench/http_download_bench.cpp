// One download with one of the library's HTTP downloaders, through their public interface
// (bench/cases/http.py compares it with curl and wget):
//   jxbench_http_download chttp|qhttp URL FILE   exit code 0 when the file arrived
#include <QCoreApplication>
#include <QString>

#include <cstdio>
#include <string>

#include "CHttpDownload.h"
#include "QHttpDownloader.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s chttp|qhttp URL FILE\n", argv[0]);
    return 2;
  }
  const std::string which = argv[1];
  if (which == "chttp") {
    CHttpDownload dl;
    const int rc = dl.DownloadToFileA(argv[2], argv[3]);
    if (rc != 0) std::fprintf(stderr, "CHttpDownload: %s\n", dl.GetErrorText().c_str());
    return rc == 0 ? 0 : 1;
  }
  if (which == "qhttp") {
    QHttpDownloader dl;
    const bool ok =
        dl.DownloadFile(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), 0);
    if (!ok) std::fprintf(stderr, "QHttpDownloader: %s\n", qPrintable(dl.m_strError));
    return ok ? 0 : 1;
  }
  std::fprintf(stderr, "unknown downloader %s\n", which.c_str());
  return 2;
}

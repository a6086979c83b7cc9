// One torrent download with the engine, timed by Google Benchmark. Used by
// bench/torrent_download.sh, which sets up the seeder and compares peer clients:
//   JXBENCH_TORRENT  the .torrent file to fetch
//   JXBENCH_DIR      a folder; every iteration downloads into a fresh subfolder of it
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "CVXTorrent.h"

static void BM_TorrentDownload(benchmark::State& state) {
  const char* torrent = std::getenv("JXBENCH_TORRENT");
  const char* dir = std::getenv("JXBENCH_DIR");
  if (!torrent || !dir) {
    state.SkipWithError("set JXBENCH_TORRENT and JXBENCH_DIR (see bench/torrent_download.sh)");
    return;
  }
  int run = 0;
  for (auto _ : state) {
    CVXTorrent engine;
    engine.m_LoopbackOnly = true;
    const std::string folder = std::string(dir) + "/engine" + std::to_string(run++);
    if (!engine.RunSession(torrent, folder.c_str())) {
      state.SkipWithError("download failed");
      return;
    }
  }
}
BENCHMARK(BM_TorrentDownload)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();

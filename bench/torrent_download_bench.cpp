// One torrent download with the engine, kept on loopback as the tests keep it
// (bench/cases/torrent.py compares it with aria2c against a loopback seeder):
//   jxbench_torrent_download TORRENT FOLDER   exit code 0 when the torrent finished
#include <cstdio>

#include "CVXTorrent.h"
#include "online/torrent/private/TorrentTestSettings.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s TORRENT FOLDER\n", argv[0]);
    return 2;
  }
  jxtorrent::TestSettings settings;
  settings.loopbackOnly = true;
  jxtorrent::SetTestSettings(settings);
  CVXTorrent engine;
  return engine.RunSession(argv[1], argv[2]) ? 0 : 1;
}

#pragma once
// The torrent engine's settings for tests, process-wide. A test that runs the engine (or a
// dialog that runs it) against peers on this machine sets them before its runs; every run
// reads them when it starts. Nothing but tests sets them.
//
//   jxtorrent::TestSettings settings;
//   settings.loopbackOnly = true;
//   jxtorrent::SetTestSettings(settings);
namespace jxtorrent {

struct TestSettings {
  // Keeps a run on this machine: it listens on 127.0.0.1 only, and starts no DHT, no local
  // peer discovery and no port mapping (UPnP, NAT-PMP) on a router.
  bool loopbackOnly = false;
};

void SetTestSettings(const TestSettings& settings);
TestSettings GetTestSettings();

}  // namespace jxtorrent

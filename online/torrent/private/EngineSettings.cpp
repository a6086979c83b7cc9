#include "private/EngineSettings.h"

#include <libtorrent/alert.hpp>

#include <cstdint>
#include <mutex>

namespace jxtorrent {

namespace {

std::mutex gTestMutex;
TestSettings gTest;

}  // namespace

void SetTestSettings(const TestSettings& settings) {
  std::lock_guard<std::mutex> lock(gTestMutex);
  gTest = settings;
}

TestSettings GetTestSettings() {
  std::lock_guard<std::mutex> lock(gTestMutex);
  return gTest;
}

void ApplyEngineSettings(lt::settings_pack& s, const TestSettings& test) {
  using sp = lt::settings_pack;
  // Set after the saved state is read, so that it holds on every run, not only the first.
  s.set_bool(sp::dht_privacy_lookups, true);
  s.set_int(sp::choking_algorithm, sp::rate_based_choker);
  s.set_str(sp::user_agent, "LibTorrent/1.2.0.0");
  const lt::alert_category_t mask =
      lt::alert_category::error | lt::alert_category::peer | lt::alert_category::port_mapping |
      lt::alert_category::storage | lt::alert_category::tracker | lt::alert_category::connect |
      lt::alert_category::status | lt::alert_category::ip_block |
      lt::alert_category::performance_warning | lt::alert_category::dht |
      lt::alert_category::incoming_request | lt::alert_category::dht_operation |
      lt::alert_category::port_mapping_log | lt::alert_category::file_progress;
  s.set_int(sp::alert_mask, static_cast<int>(static_cast<std::uint32_t>(mask)));
  // Room for the resume answers of the stop sequence besides the status traffic.
  s.set_int(sp::alert_queue_size, 100000);
  // Outgoing connections go over TCP, which every peer speaks: libtorrent tries uTP first and
  // falls back to TCP only after uTP's connect timeout, so a peer without uTP (aria2c among
  // them) was reached 4 s after the tracker named it. Peers that connect over uTP still can.
  s.set_bool(sp::enable_outgoing_utp, false);
  // Everything else stays as libtorrent has it; port mapping (UPnP, NAT-PMP) among it, so
  // that peers behind the user's router can reach the engine.
  if (test.loopbackOnly) {
    s.set_bool(sp::enable_upnp, false);
    s.set_bool(sp::enable_natpmp, false);
    s.set_bool(sp::enable_dht, false);
    s.set_bool(sp::enable_lsd, false);
    s.set_str(sp::listen_interfaces, "127.0.0.1:0");
    s.set_str(sp::dht_bootstrap_nodes, "");
    // Every peer here has the address 127.0.0.1, and libtorrent keeps one peer per address:
    // a tracker list of a seeder and of peers that had left became one entry with one of
    // their ports, and a run could wait a minute and more on a peer that was gone.
    s.set_bool(sp::allow_multiple_connections_per_ip, true);
  }
}

}  // namespace jxtorrent

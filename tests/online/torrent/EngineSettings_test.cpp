// The settings every engine run puts over libtorrent's defaults.
#include <gtest/gtest.h>

#include <libtorrent/session.hpp>
#include <libtorrent/settings_pack.hpp>

#include "online/torrent/private/EngineSettings.h"

namespace {

using sp = lt::settings_pack;

lt::settings_pack Applied(bool loopbackOnly) {
  lt::settings_pack s = lt::default_settings();
  jxtorrent::TestSettings test;
  test.loopbackOnly = loopbackOnly;
  jxtorrent::ApplyEngineSettings(s, test);
  return s;
}

// What the engine does not set stays as libtorrent has it: peers behind the user's router
// reach the engine through the port mappings (UPnP, NAT-PMP), and it finds peers through the
// DHT and local discovery. Only the loopback test switch keeps a run on this machine.
TEST(EngineSettings, ReachabilityFollowsLibtorrentOutsideTheLoopbackSwitch) {
  const lt::settings_pack defaults = lt::default_settings();
  const lt::settings_pack normal = Applied(false);
  const lt::settings_pack local = Applied(true);
  for (int name : {sp::enable_upnp, sp::enable_natpmp, sp::enable_dht, sp::enable_lsd}) {
    EXPECT_EQ(normal.get_bool(name), defaults.get_bool(name)) << lt::name_for_setting(name);
    EXPECT_FALSE(local.get_bool(name)) << lt::name_for_setting(name);
  }
  EXPECT_EQ(normal.get_str(sp::listen_interfaces), defaults.get_str(sp::listen_interfaces));
  EXPECT_EQ(local.get_str(sp::listen_interfaces), "127.0.0.1:0");
}

}  // namespace

#pragma once
// What every run of the engine puts over libtorrent's defaults (or over a saved session
// state's settings).
#include <libtorrent/settings_pack.hpp>

#include "TorrentTestSettings.h"

namespace jxtorrent {

void ApplyEngineSettings(lt::settings_pack& s, const TestSettings& test);

}  // namespace jxtorrent

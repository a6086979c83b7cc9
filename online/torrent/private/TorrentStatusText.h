#pragma once
// The status line that both torrent adapters show under a progress bar.
#include "CVXTorrent.h"
#include "TString.h"

namespace jxtorrent {

// "done / wanted, Download Rate[rate], Peers/Seeds[p/s]", or the translated
// "Download completed" at 100 percent.
void BuildStatusText(const CVXTorrent& engine, int percent, TString<wchar_t, 8>& out);

}  // namespace jxtorrent

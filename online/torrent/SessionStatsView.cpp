#include "SessionStatsView.h"

#include <libtorrent/session_stats.hpp>

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "ConsoleText.h"
#include "Console.h"

using jxconsole::AddSuffix;
using jxconsole::ColorText;
using jxconsole::EscCode;
using jxconsole::Format;
using jxconsole::PadNumber;

namespace {
const char* const kCounterNames[29] = {"disk.queued_write_bytes",
                                       "net.recv_redundant_bytes",
                                       "net.recv_failed_bytes",
                                       "peer.num_peers_connected",
                                       "net.recv_bytes",
                                       "net.sent_bytes",
                                       "peer.num_peers_up_unchoked",
                                       "ses.num_unchoke_slots",
                                       "net.limiter_up_queue",
                                       "net.limiter_down_queue",
                                       "disk.num_write_jobs",
                                       "disk.num_read_jobs",
                                       "disk.write_cache_blocks",
                                       "disk.read_cache_blocks",
                                       "disk.pinned_blocks",
                                       "disk.num_blocks_read",
                                       "disk.num_blocks_cache_hits",
                                       "disk.disk_blocks_in_use",
                                       "disk.num_blocks_written",
                                       "disk.num_write_ops",
                                       "disk.arc_mfu_size",
                                       "disk.arc_mfu_ghost_size",
                                       "disk.arc_mru_size",
                                       "disk.arc_mru_ghost_size",
                                       "utp.num_utp_idle",
                                       "utp.num_utp_syn_sent",
                                       "utp.num_utp_connected",
                                       "utp.num_utp_fin_sent",
                                       "utp.num_utp_close_wait"};

enum Counter {
  kQueuedWriteBytes,
  kRedundantBytes,
  kFailedBytes,
  kPeersConnected,
  kRecvBytes,
  kSentBytes,
  kPeersUnchoked,
  kUnchokeSlots,
  kLimiterUpQueue,
  kLimiterDownQueue,
  kWriteJobs,
  kReadJobs,
  kWriteCacheBlocks,
  kReadCacheBlocks,
  kPinnedBlocks,
  kBlocksRead,
  kCacheHits,
  kBlocksInUse,
  kBlocksWritten,
  kWriteOps,
  kArcMfu,
  kArcMfuGhost,
  kArcMru,
  kArcMruGhost,
  kUtpIdle,
  kUtpSynSent,
  kUtpConnected,
  kUtpFinSent,
  kUtpCloseWait
};

}  // namespace

SessionStatsView::SessionStatsView() {
  // Metrics that this library version lacks (the old disk cache's) stay at -1 and read as 0.
  for (int i = 0; i < 29; ++i) m_Index[i] = lt::find_metric_idx(kCounterNames[i]);
  const std::size_t n = lt::session_stats_metrics().size();
  m_Counters[0].assign(n, 0);
  m_Counters[1].assign(n, 0);
}

std::int64_t SessionStatsView::Value(int which, int counter) const {
  const int idx = m_Index[counter];
  const std::vector<std::int64_t>& c = m_Counters[which];
  if (idx < 0 || static_cast<std::size_t>(idx) >= c.size()) return 0;
  return c[static_cast<std::size_t>(idx)];
}

void SessionStatsView::UpdateCounters(const std::int64_t* counters, std::size_t count,
                                      std::int64_t timestampUs) {
  if (timestampUs - m_Timestamp[1] > 2000000) {
    m_Counters[1] = m_Counters[0];
    m_Timestamp[1] = m_Timestamp[0];
  }
  m_Counters[0].assign(counters, counters + count);
  if (m_Counters[0].size() < m_Counters[1].size()) m_Counters[0].resize(m_Counters[1].size(), 0);
  m_Timestamp[0] = timestampUs;
  Render();
}

void SessionStatsView::Render() {
  const std::int64_t elapsedUs = m_Timestamp[0] - m_Timestamp[1];
  std::int64_t downRate = 0;
  std::int64_t upRate = 0;
  if (elapsedUs > 0) {
    const double seconds = static_cast<double>(elapsedUs) / 1000000.0;
    downRate = static_cast<std::int64_t>((Value(0, kRecvBytes) - Value(1, kRecvBytes)) / seconds);
    upRate = static_cast<std::int64_t>((Value(0, kSentBytes) - Value(1, kSentBytes)) / seconds);
  }
  auto v = [this](int counter) { return Value(0, counter); };

  std::string lines[3];
  lines[0] =
      Format("%s%s fail: %s down: %s (%s)   bw queue: %s | %s conns: %3" PRId64
             "  unchoked: %2" PRId64 " / %2" PRId64 "%*s",
             EscCode("48;5;238").c_str(), EscCode("1").c_str(),
             AddSuffix(static_cast<double>(v(kFailedBytes))).c_str(),
             ColorText(AddSuffix(static_cast<double>(downRate), "/s"), 2).c_str(),
             ColorText(AddSuffix(static_cast<double>(v(kRecvBytes))), 2).c_str(),
             ColorText(PadNumber(v(kLimiterUpQueue), 3), 1).c_str(),
             ColorText(PadNumber(v(kLimiterDownQueue), 3), 2).c_str(), v(kPeersConnected),
             v(kPeersUnchoked), v(kUnchokeSlots), std::max(0, m_Width - 86), EscCode("0").c_str());
  const std::int64_t written = v(kBlocksWritten);
  const std::int64_t read = v(kBlocksRead);
  lines[1] = Format("%s%swaste: %s   up: %s (%s) disk queue: %s | %s cache w: %3" PRId64
                    "%% r: %3" PRId64 "%% size: w: %s r: %s total: %s %*s",
                    EscCode("40").c_str(), EscCode("1").c_str(),
                    AddSuffix(static_cast<double>(v(kRedundantBytes))).c_str(),
                    ColorText(AddSuffix(static_cast<double>(upRate), "/s"), 1).c_str(),
                    ColorText(AddSuffix(static_cast<double>(v(kSentBytes))), 1).c_str(),
                    ColorText(PadNumber(v(kReadJobs), 3), 1).c_str(),
                    ColorText(PadNumber(v(kWriteJobs), 3), 2).c_str(),
                    (written - v(kWriteOps)) * 100 / std::max<std::int64_t>(1, written),
                    v(kCacheHits) * 100 / std::max<std::int64_t>(1, read),
                    AddSuffix(static_cast<double>(v(kWriteCacheBlocks)) * 16384).c_str(),
                    AddSuffix(static_cast<double>(v(kReadCacheBlocks)) * 16384).c_str(),
                    AddSuffix(static_cast<double>(v(kBlocksInUse)) * 16384).c_str(),
                    std::max(0, m_Width - 119), EscCode("0").c_str());
  lines[2] = Format("%s%suTP idle: %" PRId64 " syn: %" PRId64 " est: %" PRId64 " fin: %" PRId64
                    " wait: %" PRId64 "%*s",
                    EscCode("48;5;238").c_str(), EscCode("1").c_str(), v(kUtpIdle), v(kUtpSynSent),
                    v(kUtpConnected), v(kUtpFinSent), v(kUtpCloseWait), std::max(0, m_Width - 37),
                    EscCode("0").c_str());
  for (int i = 0; i < 3; ++i) {
    jxplatform::MoveCursor(0, m_Position + i);
    jxplatform::PrintAnsi(lines[i] + "\033[K");
  }
}

#include "CVXTorrent.h"

#include <libtorrent/add_torrent_params.hpp>
#include <libtorrent/alert_types.hpp>
#include <libtorrent/bdecode.hpp>
#include <libtorrent/error_code.hpp>
#include <libtorrent/ip_filter.hpp>
#include <libtorrent/magnet_uri.hpp>
#include <libtorrent/posix_disk_io.hpp>
#include <libtorrent/read_resume_data.hpp>
#include <libtorrent/session.hpp>
#include <libtorrent/session_params.hpp>
#include <libtorrent/settings_pack.hpp>
#include <libtorrent/torrent_handle.hpp>
#include <libtorrent/torrent_info.hpp>
#include <libtorrent/torrent_status.hpp>
#include <libtorrent/write_resume_data.hpp>

#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ConsoleText.h"
#include "QFileLayer.h"
#include "SessionStatsView.h"
#include "private/EngineSettings.h"
#include "private/TorrentListView.h"

namespace {

// One run at a time per process: the console views and the terminal are shared.
std::atomic<bool> gRunActive{false};

const std::size_t kMaxWholeFile = 8000000;
const std::size_t kMaxNarrowText = 1023;

// Joins two path parts with "/"; an empty or "." part yields the other one.
std::string PathAppend(const std::string& left, const std::string& right) {
  if (left.empty() || left == ".") return right;
  if (right.empty() || right == ".") return left;
  if (left.back() == '/' || left.back() == '\\') return left + right;
  return left + "/" + right;
}

bool LoadWholeFile(const std::string& name, std::vector<char>& buffer) {
  std::ifstream in(name, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  if (size < 0 || static_cast<std::uint64_t>(size) > kMaxWholeFile) return false;
  buffer.resize(static_cast<std::size_t>(size));
  in.seekg(0);
  if (size > 0 && !in.read(buffer.data(), size)) return false;
  return true;
}

// Written through a temporary file in the same folder and renamed over the old one.
bool SaveWholeFile(const std::string& name, const std::vector<char>& buffer) {
  return WriteWholeFile(QString::fromUtf8(name.c_str()).toStdWString().c_str(), buffer.data(),
                        static_cast<std::int64_t>(buffer.size()));
}

std::string HexDigest(const lt::sha1_hash& hash) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  for (char c : hash) {
    const unsigned char b = static_cast<unsigned char>(c);
    out += kHex[b >> 4];
    out += kHex[b & 15];
  }
  return out;
}

// Wide text (UTF-32 here) to UTF-8; false when it is missing or too long.
bool ToNarrow(const wchar_t* text, std::string* out) {
  if (!text) return false;
  *out = QString::fromWCharArray(text).toStdString();
  return out->size() <= kMaxNarrowText;
}

}  // namespace

// Everything that lives for one run.
class CVXTorrentRun {
 public:
  CVXTorrentRun(CVXTorrent& engine, const std::string& source, const std::string& folder)
      : m_Engine(engine), m_Source(source), m_Folder(folder) {
    for (char& c : m_Folder)
      if (c == '\\') c = '/';
    m_StatsView.SetPosition(m_ListView.Height());
  }

  ~CVXTorrentRun() {
    try {
      m_Session.reset();
    } catch (...) {
    }
  }

  bool Execute();

 private:
  bool Stopping() const { return m_Engine.m_pStop && m_Engine.m_pStop->load(); }
  std::string ResumeFileName(const lt::sha1_hash& hash) const {
    return PathAppend(PathAppend(m_Folder, ".resume"), HexDigest(hash) + ".resume");
  }
  lt::session_params LoadSessionParams();
  void LoadResume(lt::add_torrent_params& params, const lt::info_hash_t& hashes);
  void ApplyAddSettings(lt::add_torrent_params& params) const;
  bool AddMagnet();
  bool AddTorrentFile();
  void Fail(const std::string& text);
  void PopAlerts();
  void HandleAlert(lt::alert* a);
  void SaveResume(const lt::torrent_handle& h, lt::resume_data_flags_t flags);
  void UpdateOwnStatus();
  void StopSequence();

  CVXTorrent& m_Engine;
  std::string m_Source;
  std::string m_Folder;
  TorrentListView m_ListView;
  SessionStatsView m_StatsView;
  std::unique_ptr<lt::session> m_Session;
  lt::info_hash_t m_OwnHashes;
  lt::torrent_handle m_Own;
  bool m_Failed = false;
  bool m_AlertDropped = false;
};

lt::session_params CVXTorrentRun::LoadSessionParams() {
  std::vector<char> buf;
  if (LoadWholeFile(PathAppend(m_Folder, ".ses_state"), buf)) {
    lt::error_code ec;
    lt::bdecode_node node = lt::bdecode(buf, ec, nullptr, 100, 2000000);
    if (!ec) {
      try {
        return lt::read_session_params(node, lt::session_handle::save_dht_state);
      } catch (const std::exception&) {
        // a damaged state file: start from defaults
      }
    }
  }
  return lt::session_params();
}

void CVXTorrentRun::LoadResume(lt::add_torrent_params& params, const lt::info_hash_t& hashes) {
  std::vector<char> buf;
  if (!LoadWholeFile(ResumeFileName(hashes.get_best()), buf)) return;
  lt::error_code ec;
  lt::add_torrent_params resumed = lt::read_resume_data(buf, ec);
  if (ec) {
    std::printf("  failed to load resume data: %s\n", ec.message().c_str());
    return;
  }
  // A resume file that describes another torrent is not this torrent's state.
  if (resumed.info_hashes.get_best() != hashes.get_best()) {
    std::printf("  failed to load resume data: it belongs to another torrent\n");
    return;
  }
  params = std::move(resumed);
}

void CVXTorrentRun::ApplyAddSettings(lt::add_torrent_params& params) const {
  params.max_connections = 50;
  params.max_uploads = -1;
  params.upload_limit = 0;
  params.download_limit = 0;
  std::error_code ec;
  std::filesystem::path folder = std::filesystem::absolute(m_Folder.empty() ? "." : m_Folder, ec);
  params.save_path = ec ? m_Folder : folder.lexically_normal().string();
  params.storage_mode = lt::storage_mode_sparse;
}

void CVXTorrentRun::Fail(const std::string& text) {
  m_Failed = true;
  m_Engine.m_Quit = true;
  const std::string safe = jxconsole::SafeConsoleText(text);
  m_Engine.ReportErrorMsg(safe.c_str());
}

bool CVXTorrentRun::AddMagnet() {
  lt::error_code ec;
  lt::add_torrent_params params = lt::parse_magnet_uri(m_Source, ec);
  if (ec) {
    const std::string text =
        "invalid magnet link \"" + jxconsole::SafeConsoleText(m_Source) + "\": " + ec.message();
    std::printf("%s\n", text.c_str());
    Fail(text);
    return false;
  }
  m_OwnHashes = params.info_hashes;
  LoadResume(params, m_OwnHashes);
  ApplyAddSettings(params);
  m_Session->async_add_torrent(std::move(params));
  return true;
}

bool CVXTorrentRun::AddTorrentFile() {
  lt::error_code ec;
  std::string path = m_Source;
  for (char& c : path)
    if (c == '\\') c = '/';
  auto ti = std::make_shared<lt::torrent_info>(path, ec);
  if (ec) {
    Fail("failed to load torrent \"" + m_Source + "\": " + ec.message());
    std::fprintf(stderr, "failed to load torrent \"%s\": %s\n",
                 jxconsole::SafeConsoleText(m_Source).c_str(), ec.message().c_str());
    return false;
  }
  lt::add_torrent_params params;
  m_OwnHashes = ti->info_hashes();
  LoadResume(params, m_OwnHashes);
  ApplyAddSettings(params);
  params.ti = ti;
  params.flags &= ~lt::torrent_flags::duplicate_is_error;
  m_Session->async_add_torrent(std::move(params));
  return true;
}

void CVXTorrentRun::SaveResume(const lt::torrent_handle& h, lt::resume_data_flags_t flags) {
  if (!h.is_valid()) return;
  h.save_resume_data(flags);
  ++m_Engine.m_OutstandingResume;
}

void CVXTorrentRun::PopAlerts() {
  std::vector<lt::alert*> alerts;
  m_Session->pop_alerts(&alerts);
  for (lt::alert* a : alerts) {
    try {
      HandleAlert(a);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "torrent alert handling failed: %s\n", e.what());
    }
  }
}

void CVXTorrentRun::HandleAlert(lt::alert* a) {
  using th = lt::torrent_handle;
  if (auto* s = lt::alert_cast<lt::session_stats_alert>(a)) {
    const auto counters = s->counters();
    const std::int64_t us =
        std::chrono::duration_cast<std::chrono::microseconds>(s->timestamp().time_since_epoch())
            .count();
    m_StatsView.UpdateCounters(counters.data(), static_cast<std::size_t>(counters.size()), us);
  } else if (auto* u = lt::alert_cast<lt::state_update_alert>(a)) {
    m_ListView.UpdateTorrents(u->status);
  } else if (auto* r = lt::alert_cast<lt::torrent_removed_alert>(a)) {
    m_ListView.RemoveTorrent(r->handle);
  } else if (auto* m = lt::alert_cast<lt::metadata_received_alert>(a)) {
    SaveResume(m->handle, th::save_info_dict);
  } else if (auto* add = lt::alert_cast<lt::add_torrent_alert>(a)) {
    if (add->error) {
      const std::string name = add->params.ti ? add->params.ti->name() : add->params.name;
      std::fprintf(stderr, "failed to add torrent: %s %s\n",
                   jxconsole::SafeConsoleText(name).c_str(), add->error.message().c_str());
      Fail("failed to add torrent: " + name + " " + add->error.message());
    } else {
      if (!m_Own.is_valid()) m_Own = add->handle;
      SaveResume(add->handle, th::save_info_dict | th::only_if_modified);
    }
  } else if (auto* f = lt::alert_cast<lt::torrent_finished_alert>(a)) {
    f->handle.set_max_connections(25);
    SaveResume(f->handle, th::save_info_dict);
    if (f->handle == m_Own) {
      m_Engine.m_Finished = true;
      m_Engine.m_Quit = true;
    }
  } else if (auto* p = lt::alert_cast<lt::torrent_paused_alert>(a)) {
    SaveResume(p->handle, th::save_info_dict);
  } else if (auto* sr = lt::alert_cast<lt::save_resume_data_alert>(a)) {
    --m_Engine.m_OutstandingResume;
    const std::vector<char> buf = lt::write_resume_data_buf(sr->params);
    SaveWholeFile(ResumeFileName(sr->params.info_hashes.get_best()), buf);
  } else if (lt::alert_cast<lt::save_resume_data_failed_alert>(a)) {
    --m_Engine.m_OutstandingResume;
  } else if (lt::alert_cast<lt::alerts_dropped_alert>(a)) {
    // Answers may be lost: the stop sequence must not wait for them.
    m_AlertDropped = true;
  }
}

void CVXTorrentRun::UpdateOwnStatus() {
  if (!m_Own.is_valid()) return;
  const lt::torrent_status* st = m_ListView.FindStatus(m_Own);
  if (!st) return;
  m_Engine.m_DownloadRate = st->download_rate;
  m_Engine.m_UploadRate = st->upload_rate;
  m_Engine.m_NumSeeds = st->num_seeds;
  m_Engine.m_NumPeers = st->num_peers;
  m_Engine.m_TotalWanted = st->total_wanted;
  m_Engine.m_TotalDone = st->total_done;
  m_Engine.m_Progress = st->progress;
  m_Engine.ProgressCallback(static_cast<int>(st->progress * 100));
  // A torrent that was complete when it was added (from its resume file) posts no
  // finished alert; its checked status says the same.
  if (st->has_metadata && st->is_finished && !st->errc &&
      (st->state == lt::torrent_status::finished || st->state == lt::torrent_status::seeding)) {
    m_Engine.m_Finished = true;
    m_Engine.m_Quit = true;
  }
}

void CVXTorrentRun::StopSequence() {
  using clock = std::chrono::steady_clock;
  m_Session->pause();
  std::vector<lt::torrent_status> torrents = m_Session->get_torrent_status(
      [](const lt::torrent_status& st) {
        return st.handle.is_valid() && st.has_metadata && st.need_save_resume;
      },
      {});
  for (const lt::torrent_status& st : torrents)
    SaveResume(st.handle, lt::torrent_handle::save_info_dict);

  // Overall limit: a lost answer costs at most this long, never a hang.
  clock::time_point deadline = clock::now() + std::chrono::seconds(10);
  bool droppedSeen = m_AlertDropped;
  while (m_Engine.m_OutstandingResume > 0) {
    const clock::time_point now = clock::now();
    if (m_AlertDropped && !droppedSeen) {
      droppedSeen = true;
      deadline = std::min(deadline, now + std::chrono::seconds(1));
    }
    if (now >= deadline) break;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
    if (m_Session->wait_for_alert(std::min(left, std::chrono::milliseconds(1000)))) PopAlerts();
  }

  const std::vector<char> state =
      lt::write_session_params_buf(m_Session->session_state(lt::session_handle::save_dht_state),
                                   lt::session_handle::save_dht_state);
  SaveWholeFile(PathAppend(m_Folder, ".ses_state"), state);
}

bool CVXTorrentRun::Execute() {
  lt::session_params params = LoadSessionParams();
  jxtorrent::ApplyEngineSettings(params.settings, jxtorrent::GetTestSettings());

  std::error_code ec;
  // The save folder itself may be new; without it the resume folder could not be made.
  if (!m_Folder.empty()) std::filesystem::create_directories(m_Folder, ec);
  ec.clear();
  const std::string resumeDir = PathAppend(m_Folder, ".resume");
  if (!std::filesystem::create_directory(resumeDir, ec) && ec) {
    char text[512];
    std::snprintf(text, sizeof text, "failed to create resume file directory: (%d) %s\n",
                  ec.value(), ec.message().c_str());
    m_Engine.ReportErrorMsg(text);
  }

  // The single-threaded back-end writes and reads on the network thread with plain file calls.
  // libtorrent's default one hands every 16 KiB block to a disk thread and back (a wake-up each
  // way, the signal mask saved around each write) and maps the whole file, so a download's
  // resident size grew by the file's size.
  params.disk_io_constructor = lt::posix_disk_io_constructor;
  m_Session = std::make_unique<lt::session>(std::move(params));
  m_Session->set_ip_filter(lt::ip_filter());

  const bool added =
      std::strncmp(m_Source.c_str(), "magnet:", 7) == 0 ? AddMagnet() : AddTorrentFile();
  if (added) {
    // A cycle asks for the status and the statistics every 200 ms and takes the answers as
    // they come: the run waits on the session's alerts, never longer than to the next cycle,
    // so a finished torrent ends it at once and a stop is seen within one cycle.
    using clock = std::chrono::steady_clock;
    const auto cycle = std::chrono::milliseconds(200);
    clock::time_point next = clock::now();
    while (!Stopping() && !m_Engine.m_Quit) {
      const clock::time_point now = clock::now();
      if (now >= next) {
        // The callback of every cycle, from the status the last cycle's request brought.
        UpdateOwnStatus();
        if (m_Engine.m_Quit) break;
        m_Session->post_torrent_updates();
        m_Session->post_session_stats();
        next = now + cycle;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(next - now);
      if (m_Session->wait_for_alert(std::max(left, std::chrono::milliseconds(1)))) PopAlerts();
    }
  }
  StopSequence();
  m_Engine.m_Quit = true;
  if (m_Failed) m_Engine.m_Finished = false;
  if (m_Engine.m_Finished) m_Engine.ProgressCallback(100);
  m_Session.reset();
  return m_Engine.m_Finished;
}

CVXTorrent::CVXTorrent(std::atomic<bool>* pStop)
    : m_DownloadRate(0),
      m_UploadRate(0),
      m_NumSeeds(0),
      m_NumPeers(0),
      m_TotalWanted(0),
      m_TotalDone(0),
      m_Progress(0.0f),
      m_Finished(false),
      m_Quit(false),
      m_pStop(pStop ? pStop : &m_Stop),
      m_Stop(false),
      m_OutstandingResume(0) {}

CVXTorrent::~CVXTorrent() = default;

void CVXTorrent::ProgressCallback(int) {}
void CVXTorrent::SetRangeCallback(int) {}
void CVXTorrent::ReportErrorMsg(const char*) {}

bool CVXTorrent::DownloadTorrent(const wchar_t* source, const wchar_t* saveFolder) {
  std::string narrowSource;
  std::string narrowFolder;
  if (!ToNarrow(source, &narrowSource) || !ToNarrow(saveFolder, &narrowFolder)) {
    m_Finished = false;
    m_Quit = true;
    std::fprintf(stderr, "torrent source or save folder missing or longer than %zu bytes\n",
                 kMaxNarrowText);
    ReportErrorMsg("torrent source or save folder missing or too long");
    return false;
  }
  return RunSession(narrowSource.c_str(), narrowFolder.c_str());
}

bool CVXTorrent::RunSession(const char* source, const char* saveFolder) {
  SetRangeCallback(100);
  m_DownloadRate = m_UploadRate = m_NumSeeds = m_NumPeers = 0;
  m_TotalWanted = m_TotalDone = 0;
  m_Progress = 0.0f;
  m_Finished = false;
  m_Quit = false;
  m_OutstandingResume = 0;
  // The stop flag is never lowered here: a stop that came before the run is honoured.
  if (m_pStop && m_pStop->load()) {
    m_Quit = true;
    return false;
  }
  if (!source || !saveFolder) {
    m_Quit = true;
    return false;
  }
  bool expected = false;
  if (!gRunActive.compare_exchange_strong(expected, true)) {
    std::fprintf(stderr, "a torrent download is already running in this process\n");
    ReportErrorMsg("a torrent download is already running in this process");
    m_Quit = true;
    return false;
  }
  bool result = false;
  try {
    CVXTorrentRun run(*this, source, saveFolder);
    result = run.Execute();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "torrent download failed: %s\n", e.what());
    ReportErrorMsg(e.what());
    m_Finished = false;
    result = false;
  } catch (...) {
    std::fprintf(stderr, "torrent download failed\n");
    m_Finished = false;
    result = false;
  }
  m_Quit = true;
  gRunActive.store(false);
  return result;
}

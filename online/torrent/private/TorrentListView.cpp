#include "private/TorrentListView.h"

#include <libtorrent/torrent_handle.hpp>
#include <libtorrent/torrent_info.hpp>
#include <libtorrent/torrent_status.hpp>

#include <algorithm>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>

#include "ConsoleText.h"
#include "Console.h"

using jxconsole::AddSuffix;
using jxconsole::ColorText;
using jxconsole::EscCode;
using jxconsole::Format;
using jxconsole::PadNumber;

namespace {

const char* const kFilterNames[] = {"all",    "downloading", "non-paused", "seeding",
                                    "queued", "stopped",     "checking"};

bool Paused(const lt::torrent_status& st) { return bool(st.flags & lt::torrent_flags::paused); }
bool AutoManaged(const lt::torrent_status& st) {
  return bool(st.flags & lt::torrent_flags::auto_managed);
}

bool PassesFilter(const lt::torrent_status& st, int filter) {
  switch (filter) {
    case 1:
      return !Paused(st) && (st.state == lt::torrent_status::downloading ||
                             st.state == lt::torrent_status::downloading_metadata);
    case 2:
      return !Paused(st);
    case 3:
      return !Paused(st) &&
             (st.state == lt::torrent_status::seeding || st.state == lt::torrent_status::finished);
    case 4:
      return Paused(st) && AutoManaged(st);
    case 5:
      return Paused(st) && !AutoManaged(st);
    case 6:
      return st.state == lt::torrent_status::checking_files ||
             st.state == lt::torrent_status::checking_resume_data;
    default:
      return true;
  }
}

bool CompareTorrents(const lt::torrent_status* a, const lt::torrent_status* b) {
  const int qa = static_cast<int>(a->queue_position);
  const int qb = static_cast<int>(b->queue_position);
  if ((qa == -1) != (qb == -1)) return qa != -1;
  if (qa != -1) return qa < qb;
  if (a->seed_rank != b->seed_rank) return a->seed_rank > b->seed_rank;
  return a->info_hashes.get_best() < b->info_hashes.get_best();
}

std::string TorrentStateText(const lt::torrent_status& st) {
  if (st.errc) return st.errc.message();
  static const char* const kStates[] = {"checking (q)", "checking", "dl metadata", "downloading",
                                        "finished",     "seeding",  "allocating",  "checking (r)"};
  std::string text;
  if (Paused(st) && AutoManaged(st)) text += "queued ";
  if (st.flags & lt::torrent_flags::upload_mode) {
    text += "upload mode";
  } else {
    const int s = static_cast<int>(st.state);
    text += (s >= 0 && s < 8) ? kStates[s] : "<>";
  }
  if (!AutoManaged(st)) text += Paused(st) ? " [P]" : " [F]";
  char buf[32];
  std::snprintf(buf, sizeof buf, " (%.1f%%)", st.progress_ppm / 10000.0);
  return text + buf;
}

std::string Cut(std::string text, int width) {
  if (width >= 0 && text.size() > static_cast<std::size_t>(width) + 1) text.resize(width + 1);
  return text;
}

}  // namespace

struct TorrentListView::Impl {
  std::unordered_map<lt::torrent_handle, lt::torrent_status> table;
  std::vector<lt::torrent_status*> shown;
  int activeRow = 0;
  int scroll = 0;
  int filter = 0;
  int width = 80;
  int height = 30;

  void ClampActive() {
    const int n = static_cast<int>(shown.size());
    if (activeRow >= n) activeRow = n - 1;
    if (activeRow < 0) activeRow = 0;
  }

  void Rebuild() {
    shown.clear();
    for (auto& entry : table)
      if (PassesFilter(entry.second, filter)) shown.push_back(&entry.second);
    ClampActive();
    std::sort(shown.begin(), shown.end(), CompareTorrents);
    const int n = static_cast<int>(shown.size());
    if (scroll + height - 2 > n) scroll = std::max(0, n - height + 2);
  }

  void PrintTorrent(const lt::torrent_status& st, bool active) {
    const char* selection = active ? "\033[1m\033[44m" : "";
    char queue[16];
    const int q = static_cast<int>(st.queue_position);
    if (q == -1)
      std::snprintf(queue, sizeof queue, "-");
    else
      std::snprintf(queue, sizeof queue, "%d", q);
    int color = 3;
    if (st.errc)
      color = 1;
    else if (Paused(st))
      color = 4;
    else if (st.state == lt::torrent_status::downloading_metadata)
      color = 5;
    else if (st.current_tracker.empty())
      color = 2;
    std::shared_ptr<const lt::torrent_info> ti = st.torrent_file.lock();
    const int totalPieces = (st.has_metadata && ti) ? ti->num_pieces() : 0;
    const int pieceColor = st.num_pieces == totalPieces ? 2 : 3;
    const std::string state = jxconsole::SafeConsoleText(TorrentStateText(st));
    std::string line =
        Format("%s%-3s %s %s%s %s/%s %s (%s) %s (%s) %5d:%-5d %s %s %c", selection, queue,
               jxconsole::FitText(jxconsole::SafeConsoleText(st.name), 50).c_str(),
               jxconsole::ProgressBar(st.progress_ppm / 1000, color, state.c_str()).c_str(),
               selection, ColorText(PadNumber(st.num_pieces, 6), pieceColor).c_str(),
               ColorText(PadNumber(totalPieces, 6), pieceColor).c_str(),
               ColorText(AddSuffix(st.download_rate, "/s"), 2).c_str(),
               ColorText(AddSuffix(static_cast<double>(st.total_download)), 2).c_str(),
               ColorText(AddSuffix(st.upload_rate, "/s"), 1).c_str(),
               ColorText(AddSuffix(static_cast<double>(st.total_upload)), 1).c_str(),
               st.num_peers - st.num_seeds, st.num_seeds,
               ColorText(AddSuffix(static_cast<double>(st.all_time_download)), 2).c_str(),
               ColorText(AddSuffix(static_cast<double>(st.all_time_upload)), 1).c_str(),
               st.need_save_resume ? 'S' : ' ');
    if (active) line += EscCode("0");
    line += "\033[K";
    jxplatform::PrintAnsi(line);
  }

  void Render() {
    std::string tabs;
    for (int i = 0; i < 7; ++i) {
      const bool current = i == filter;
      tabs += Format("%s[%s]%s", current ? EscCode("7").c_str() : "", kFilterNames[i],
                     current ? EscCode("0").c_str() : "");
    }
    jxplatform::MoveCursor(0, 0);
    jxplatform::PrintAnsi(Cut(tabs + "\033[K", width));
    jxplatform::MoveCursor(0, 1);
    jxplatform::PrintAnsi(Cut(Format(" %-3s %-50s %-35s %-14s %-17s %-17s %-11s %-6s %-6s %-4s"
                                     "\033[K",
                                     "#", "Name", "Progress", "Pieces", "Download", "Upload",
                                     "Peers (D:S)", "Down", "Up", "Flags"),
                              width));
    int lines = 2;
    int lastRow = 1;
    for (int i = scroll; i < static_cast<int>(shown.size()) && lines < height;) {
      lt::torrent_status* st = shown[static_cast<std::size_t>(i)];
      if (!st->handle.is_valid()) {
        shown.erase(shown.begin() + i);
        continue;
      }
      lastRow = i - scroll + 2;
      jxplatform::MoveCursor(0, lastRow);
      PrintTorrent(*st, i == activeRow);
      ++lines;
      ++i;
    }
    const int end = std::min(height, jxplatform::TerminalRows(height));
    for (int y = lastRow + 1; y < end; ++y) jxplatform::ClearRow(y);
  }
};

TorrentListView::TorrentListView() : d(new Impl) {}
TorrentListView::~TorrentListView() = default;

void TorrentListView::UpdateTorrents(const std::vector<lt::torrent_status>& statuses) {
  bool rebuild = false;
  std::unordered_set<lt::torrent_handle> updated;
  for (const lt::torrent_status& st : statuses) {
    auto it = d->table.find(st.handle);
    if (it == d->table.end()) {
      auto inserted = d->table.emplace(st.handle, st).first;
      if (PassesFilter(st, d->filter)) {
        d->shown.push_back(&inserted->second);
        rebuild = true;
      }
      continue;
    }
    const bool before = PassesFilter(it->second, d->filter);
    it->second = st;
    if (before != PassesFilter(st, d->filter))
      rebuild = true;
    else
      updated.insert(st.handle);
  }
  if (rebuild) {
    d->Rebuild();
    d->Render();
    return;
  }
  const int end = std::min<int>(static_cast<int>(d->shown.size()), d->scroll + d->height - 2);
  for (int i = d->scroll; i < end; ++i) {
    const lt::torrent_status* st = d->shown[static_cast<std::size_t>(i)];
    if (!st->handle.is_valid() || !updated.count(st->handle)) continue;
    jxplatform::MoveCursor(0, i - d->scroll + 2);
    d->PrintTorrent(*st, i == d->activeRow);
  }
}

void TorrentListView::RemoveTorrent(const lt::torrent_handle& handle) {
  auto it = d->table.find(handle);
  if (it == d->table.end()) return;
  bool wasShown = false;
  auto pos = std::find(d->shown.begin(), d->shown.end(), &it->second);
  if (pos != d->shown.end()) {
    d->shown.erase(pos);
    wasShown = true;
  }
  d->table.erase(it);
  if (wasShown) {
    d->ClampActive();
    d->Render();
  }
}

lt::torrent_handle TorrentListView::GetActiveHandle() {
  d->ClampActive();
  if (d->shown.empty()) return lt::torrent_handle();
  return d->shown[static_cast<std::size_t>(d->activeRow)]->handle;
}

const lt::torrent_status* TorrentListView::FindStatus(const lt::torrent_handle& handle) const {
  auto it = d->table.find(handle);
  return it == d->table.end() ? nullptr : &it->second;
}

void TorrentListView::Render() { d->Render(); }
int TorrentListView::ActiveRow() const { return d->activeRow; }
int TorrentListView::ScrollPosition() const { return d->scroll; }
int TorrentListView::ShownCount() const { return static_cast<int>(d->shown.size()); }
int TorrentListView::Width() const { return d->width; }
int TorrentListView::Height() const { return d->height; }

#pragma once
// Console list of the torrents of a session: a tab line, a column header and one row per
// torrent with its progress bar, pieces, rates and peers. Internal to the engine: its
// interface names libtorrent types, which no installed header may.
#include <libtorrent/fwd.hpp>

#include <memory>
#include <vector>

class TorrentListView {
 public:
  TorrentListView();
  ~TorrentListView();
  TorrentListView(const TorrentListView&) = delete;
  TorrentListView& operator=(const TorrentListView&) = delete;

  // Stores the statuses; redraws all when the shown list changed, else only updated rows.
  void UpdateTorrents(const std::vector<lt::torrent_status>& statuses);
  void RemoveTorrent(const lt::torrent_handle& handle);
  // The torrent of the active row (clamped into the list), or an invalid handle.
  lt::torrent_handle GetActiveHandle();
  // The last stored status of a torrent, or null when the view has none.
  const lt::torrent_status* FindStatus(const lt::torrent_handle& handle) const;
  void Render();

  int ActiveRow() const;
  int ScrollPosition() const;
  int ShownCount() const;
  int Width() const;
  int Height() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d;
};

// The console status views and their text pieces, rendered into a capture sink.
#include <gtest/gtest.h>

#include <libtorrent/add_torrent_params.hpp>
#include <libtorrent/session.hpp>
#include <libtorrent/session_stats.hpp>
#include <libtorrent/settings_pack.hpp>
#include <libtorrent/torrent_handle.hpp>
#include <libtorrent/torrent_info.hpp>
#include <libtorrent/torrent_status.hpp>

#include <QTemporaryDir>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ConsoleText.h"
#include "SessionStatsView.h"
#include "Console.h"
#include "TorrentFixture.h"
#include "online/torrent/private/TorrentListView.h"

using namespace jxconsole;

namespace {

// Escape characters shown as "^[" so the expected texts stay readable.
std::string Visible(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\033')
      out += "^[";
    else
      out += c;
  }
  return out;
}

// Installs a capture sink for one test.
class Capture {
 public:
  explicit Capture(int columns = 200, int rows = 60) : m_Sink(columns, rows) {
    m_Previous = jxplatform::SetConsoleSink(&m_Sink);
  }
  ~Capture() { jxplatform::SetConsoleSink(m_Previous); }
  std::string Take() {
    std::string text = Visible(m_Sink.m_Text);
    m_Sink.m_Text.clear();
    return text;
  }

 private:
  jxplatform::CaptureConsoleSink m_Sink;
  jxplatform::ConsoleSink* m_Previous;
};

TEST(ConsoleText, Pieces) {
  struct SuffixCase {
    double value;
    const char* suffix;
    const char* expected;
  };
  const SuffixCase suffixCases[] = {
      {500, "/s", " 0.5kB/s"}, {0, "/s", "        "},    {12345678, nullptr, "12.3MB"},
      {-3, nullptr, "      "}, {999999, "", "1000kB"},   {98000, "", "98.0kB"},
      {1.5e18, "", "1500PB"},  {1536, "/s", " 1.5kB/s"},
  };
  for (const SuffixCase& c : suffixCases)
    EXPECT_EQ(AddSuffix(c.value, c.suffix), c.expected) << c.value;

  EXPECT_EQ(PadNumber(5, 3), "  5");
  EXPECT_EQ(PadNumber(INT64_C(1099511627776), 3), "1099511627776");
  EXPECT_EQ(EscCode("48;5;238"), "\033[48;5;238m");
  EXPECT_EQ(ColorText("   ", 2), "   ");
  EXPECT_EQ(Visible(ColorText("ab", 2)), "^[[32mab^[[39m");
  EXPECT_EQ(Visible(ProgressBar(1000, 2, nullptr)), "^[[32m" + std::string(35, '-') + "^[[39m");
  EXPECT_EQ(Visible(ProgressBar(0, 1, nullptr)), "^[[31m" + std::string(35, '#') + "^[[39m");
  // (500 * 35 + 500) / 1000 = 18 cells of the caption on the bar colour.
  EXPECT_EQ(Visible(ProgressBar(500, 3, "seeding")), "^[[43;30mseeding" + std::string(11, ' ') +
                                                         "^[[40m^[[37m" + std::string(17, ' ') +
                                                         "^[[49;39m");
  EXPECT_EQ(Visible(ProgressBar(0, 4, "x")),
            "^[[44;37m^[[40m^[[37mx" + std::string(34, ' ') + "^[[49;39m");
}

TEST(ConsoleText, ControlCharactersAreReplaced) {
  EXPECT_EQ(SafeConsoleText("a\033[31mb\n\x7f\xc2\x9b"
                            "c"),
            "a?[31mb???c");
  EXPECT_EQ(SafeConsoleText("caf\xc3\xa9"), "caf\xc3\xa9");
  EXPECT_EQ(FitText("\xc3\xa9t\xc3\xa9", 2), "\xc3\xa9t");
  EXPECT_EQ(FitText("ab", 4), "ab  ");
}

std::vector<std::int64_t> Counters() {
  return std::vector<std::int64_t>(lt::session_stats_metrics().size(), 0);
}
void Set(std::vector<std::int64_t>& c, const char* name, std::int64_t v) {
  const int idx = lt::find_metric_idx(name);
  ASSERT_GE(idx, 0) << name;
  c[static_cast<std::size_t>(idx)] = v;
}

TEST(SessionStatsView, GoldenRendering) {
  // The old disk-cache counters are gone from the library; the view must not index with -1.
  EXPECT_EQ(lt::find_metric_idx("disk.arc_mfu_size"), -1);
  Capture capture;
  SessionStatsView view;
  std::vector<std::int64_t> c = Counters();
  view.UpdateCounters(c.data(), c.size(), 3000000);
  capture.Take();
  Set(c, "net.recv_bytes", 5000000);
  Set(c, "net.sent_bytes", 1000000);
  Set(c, "net.recv_failed_bytes", 2000);
  Set(c, "net.recv_redundant_bytes", 16384);
  Set(c, "peer.num_peers_connected", 12);
  Set(c, "peer.num_peers_up_unchoked", 4);
  Set(c, "ses.num_unchoke_slots", 8);
  Set(c, "disk.num_write_jobs", 3);
  Set(c, "disk.num_read_jobs", 1);
  Set(c, "disk.num_blocks_read", 10);
  Set(c, "disk.disk_blocks_in_use", 100);
  Set(c, "utp.num_utp_idle", 1);
  Set(c, "utp.num_utp_connected", 2);
  // Two seconds later: 5 MB received = 2.5 MB/s.
  view.UpdateCounters(c.data(), c.size(), 5000000);
  const std::string expected =
      "^[[1;1H^[[48;5;238m^[[1m fail:  2.0kB down: ^[[32m 2.5MB/s^[[39m (^[[32m 5.0MB^[[39m)   bw "
      "queue: ^[[31m  0^[[39m | ^[[32m  0^[[39m conns:  12  unchoked:  4 /  8" +
      std::string(38, ' ') +
      "^[[0m^[[K"
      "^[[2;1H^[[40m^[[1mwaste: 16.4kB   up: ^[[31m 500kB/s^[[39m (^[[31m 1.0MB^[[39m) disk queue: "
      "^[[31m  1^[[39m | ^[[32m  3^[[39m cache w:   0% r:   0% size: w:        r:        total:  "
      "1.6MB " +
      std::string(5, ' ') +
      "^[[0m^[[K"
      "^[[3;1H^[[48;5;238m^[[1muTP idle: 1 syn: 0 est: 2 fin: 0 wait: 0" +
      std::string(87, ' ') + "^[[0m^[[K";
  EXPECT_EQ(capture.Take(), expected);
}

TEST(SessionStatsView, EqualTimeStampsGiveZeroRates) {
  Capture capture;
  SessionStatsView view;
  std::vector<std::int64_t> c = Counters();
  Set(c, "net.recv_bytes", 5000000);
  view.UpdateCounters(c.data(), c.size(), 0);
  const std::string text = capture.Take();
  EXPECT_NE(text.find("down: " + std::string(8, ' ') + " ("), std::string::npos) << text;
}

// A session of paused torrents gives the list view real, valid handles.
class TorrentListViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lt::settings_pack s;
    s.set_bool(lt::settings_pack::enable_dht, false);
    s.set_bool(lt::settings_pack::enable_lsd, false);
    s.set_bool(lt::settings_pack::enable_upnp, false);
    s.set_bool(lt::settings_pack::enable_natpmp, false);
    s.set_str(lt::settings_pack::listen_interfaces, "127.0.0.1:0");
    m_Session = std::make_unique<lt::session>(lt::session_params(s));
  }

  lt::torrent_status Add(const std::string& name) {
    const QByteArray data(100000, 'x');
    const QByteArray bytes =
        torrentfixture::MakeTorrent(QByteArray::fromStdString(name), data, 16384, "", "");
    lt::add_torrent_params p;
    p.ti = std::make_shared<lt::torrent_info>(lt::span<const char>(bytes.data(), bytes.size()),
                                              lt::from_span);
    p.save_path = m_Dir.path().toStdString();
    p.flags = lt::torrent_flags::paused;
    lt::torrent_handle h = m_Session->add_torrent(std::move(p));
    lt::torrent_status st =
        h.status(lt::torrent_handle::query_torrent_file | lt::torrent_handle::query_name);
    // Fixed values, independent of what the session did meanwhile.
    st.flags = {};
    st.state = lt::torrent_status::downloading;
    st.errc.clear();
    st.queue_position = lt::queue_position_t{-1};
    st.seed_rank = 0;
    st.need_save_resume = false;
    st.current_tracker = "";
    return st;
  }

  QTemporaryDir m_Dir;
  std::unique_ptr<lt::session> m_Session;
};

TEST_F(TorrentListViewTest, GoldenRendering) {
  Capture capture(200, 60);
  TorrentListView view;
  lt::torrent_status a = Add("alpha");
  a.queue_position = lt::queue_position_t{0};
  a.progress_ppm = 500000;
  a.num_pieces = 3;
  a.download_rate = 1500;
  a.total_download = 2000000;
  a.num_peers = 5;
  a.num_seeds = 2;
  a.current_tracker = "http://127.0.0.1/announce";
  a.need_save_resume = true;
  lt::torrent_status b = Add("beta");
  b.name = "beta\033[2J";  // the escape must not reach the terminal
  b.state = lt::torrent_status::seeding;
  b.progress_ppm = 1000000;
  b.num_pieces = 7;
  b.flags = lt::torrent_flags::auto_managed;
  b.all_time_upload = 1234567;
  view.UpdateTorrents({b, a});
  const std::string tabs =
      "^[[1;1H^[[7m[all]^[[0m[downloading][non-paused][seeding][queued][stopped][checking]^[[K";
  const std::string header =
      "^[[2;1H #   Name                                               Progress                 ";
  const std::string rowA = "^[[3;1H^[[1m^[[44m0   alpha" + std::string(46, ' ') +
                           "^[[43;30mdownloading [F] (5^[[40m^[[37m0.0%)" + std::string(12, ' ') +
                           "^[[49;39m^[[1m^[[44m ^[[33m     3^[[39m/^[[33m     7^[[39m ^[[32m "
                           "1.5kB/s^[[39m (^[[32m 2.0MB^[[39m)"
                           "          (      )     3:2    " +
                           " " + std::string(6, ' ') + " " + std::string(6, ' ') + " S^[[0m^[[K";
  const std::string rowB = "^[[4;1H-   beta?[2J" + std::string(43, ' ') +
                           "^[[42;30mseeding (100.0%)" + std::string(19, ' ') +
                           "^[[40m^[[37m^[[49;39m ^[[32m     7^[[39m/^[[32m     7^[[39m          ( "
                           "     )          (      )"
                           "     0:0    " +
                           " " + std::string(6, ' ') + " ^[[31m 1.2MB^[[39m  ^[[K";
  std::string clear;
  for (int y = 5; y <= 30; ++y) clear += "^[[" + std::to_string(y) + ";1H^[[0m^[[2K";
  EXPECT_EQ(capture.Take(), tabs + header + rowA + rowB + clear);

  // An update of a known torrent redraws only its row.
  a.download_rate = 0;
  view.UpdateTorrents({a});
  const std::string again = capture.Take();
  EXPECT_EQ(again.rfind("^[[3;1H", 0), 0u) << again;
  EXPECT_EQ(again.find("beta"), std::string::npos);
  EXPECT_EQ(view.GetActiveHandle(), a.handle);
}

TEST_F(TorrentListViewTest, RowsWithoutMetadataAndRemoval) {
  Capture capture;
  TorrentListView view;
  lt::torrent_status a = Add("gamma");
  a.has_metadata = false;
  a.num_pieces = 2;
  lt::torrent_status none = Add("delta");
  none.has_metadata = false;
  none.num_pieces = 0;
  view.UpdateTorrents({a, none});
  const std::string text = capture.Take();
  EXPECT_NE(text.find("^[[33m     2^[[39m/^[[33m     0^[[39m"), std::string::npos) << text;
  EXPECT_NE(text.find("^[[32m     0^[[39m/^[[32m     0^[[39m"), std::string::npos) << text;
  ASSERT_NE(view.FindStatus(a.handle), nullptr);

  view.RemoveTorrent(a.handle);
  EXPECT_EQ(view.FindStatus(a.handle), nullptr);
  EXPECT_EQ(view.ShownCount(), 1);
  const std::string after = capture.Take();
  EXPECT_EQ(after.find("gamma"), std::string::npos);
  EXPECT_NE(after.find("delta"), std::string::npos);

  // Gone from the session without a removal notice: the next render skips and drops it.
  m_Session->remove_torrent(none.handle);
  for (int i = 0; i < 100 && none.handle.is_valid(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_FALSE(none.handle.is_valid());
  view.Render();
  EXPECT_EQ(capture.Take().find("delta"), std::string::npos);
  EXPECT_EQ(view.ShownCount(), 0);
}

TEST_F(TorrentListViewTest, BarColours) {
  Capture capture;
  const lt::torrent_flags_t managed = lt::torrent_flags::auto_managed;
  struct Case {
    const char* name;
    lt::torrent_flags_t flags;
    lt::torrent_status::state_t state;
    bool error;
    bool tracker;
    const char* expected;
  };
  const Case cases[] = {
      {"an error wins over paused", lt::torrent_flags::paused, lt::torrent_status::downloading,
       true, true, "^[[41;30m"},
      {"paused", lt::torrent_flags::paused, lt::torrent_status::downloading, false, true,
       "^[[44;37m"},
      {"metadata", managed, lt::torrent_status::downloading_metadata, false, true, "^[[45;30m"},
      {"no tracker", managed, lt::torrent_status::downloading, false, false,
       "^[[42;30mdownloading"},
      {"finished with a tracker", managed, lt::torrent_status::finished, false, true,
       "^[[43;30mfinished (100.0%)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TorrentListView view;
    lt::torrent_status st = Add("c");
    st.flags = c.flags;
    st.state = c.state;
    st.progress_ppm = 1000000;
    if (c.error) st.errc = lt::error_code(ENOENT, lt::system_category());
    if (c.tracker) st.current_tracker = "http://127.0.0.1/announce";
    view.UpdateTorrents({st});
    const std::string text = capture.Take();
    EXPECT_NE(text.find(c.expected), std::string::npos) << text;
    m_Session->remove_torrent(st.handle);
  }
}

TEST_F(TorrentListViewTest, OrderAndWindow) {
  Capture capture(200, 100);
  TorrentListView view;
  std::vector<lt::torrent_status> all;
  for (int i = 0; i < 32; ++i) {
    lt::torrent_status st = Add("t" + std::to_string(i));
    // Queued ones first by position, then the others by seed rank.
    st.queue_position = lt::queue_position_t{i < 4 ? 3 - i : -1};
    st.seed_rank = i;
    all.push_back(st);
  }
  view.UpdateTorrents(all);
  const std::string text = capture.Take();
  EXPECT_EQ(view.ShownCount(), 32);
  EXPECT_EQ(view.GetActiveHandle(), all[3].handle);  // queue position 0
  // Only height - 2 rows are printed: rows 3..30 of the screen.
  EXPECT_NE(text.find("^[[30;1H"), std::string::npos);
  EXPECT_EQ(text.find("^[[31;1H"), std::string::npos);
  const auto pos = [&](const std::string& name) { return text.find(" " + name + " "); };
  EXPECT_LT(pos("t3"), pos("t0"));
  EXPECT_LT(pos("t0"), pos("t31"));
  EXPECT_LT(pos("t31"), pos("t30"));
  EXPECT_EQ(pos("t5"), std::string::npos);  // lowest seed ranks fall outside the window
}

TEST_F(TorrentListViewTest, StateTexts) {
  Capture capture;
  struct Case {
    lt::torrent_flags_t flags;
    lt::torrent_status::state_t state;
    bool error;
    const char* expected;
  };
  const Case cases[] = {
      {lt::torrent_flags::paused | lt::torrent_flags::auto_managed, lt::torrent_status::downloading,
       false, "queued downloading (0.0%)"},
      {lt::torrent_flags::paused, lt::torrent_status::checking_files, false, "checking [P] (0.0%)"},
      {lt::torrent_flags::upload_mode | lt::torrent_flags::auto_managed,
       lt::torrent_status::seeding, false, "upload mode (0.0%)"},
      {lt::torrent_flags::auto_managed, lt::torrent_status::checking_resume_data, false,
       "checking (r) (0.0%)"},
      {{}, lt::torrent_status::downloading_metadata, false, "dl metadata [F] (0.0%)"},
      {{}, lt::torrent_status::downloading, true, "No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    TorrentListView view;
    lt::torrent_status st = Add("s");
    st.flags = c.flags;
    st.state = c.state;
    st.progress_ppm = 0;
    if (c.error) st.errc = lt::error_code(ENOENT, lt::system_category());
    view.UpdateTorrents({st});
    EXPECT_NE(capture.Take().find(c.expected), std::string::npos);
    m_Session->remove_torrent(st.handle);
  }
}

}  // namespace

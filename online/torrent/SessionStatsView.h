#pragma once
// Three console lines of session-wide torrent statistics: rates, queues, connections,
// disk jobs and uTP sockets.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "jxcore_export.h"

class JXCORE_EXPORT SessionStatsView {
 public:
  SessionStatsView();

  // The newest counters of the session (one per metric) and their time in microseconds.
  void UpdateCounters(const std::int64_t* counters, std::size_t count, std::int64_t timestampUs);
  void Render();

  void SetPosition(int row) { m_Position = row; }
  int Position() const { return m_Position; }
  void SetWidth(int width) { m_Width = width; }
  int Width() const { return m_Width; }
  int Height() const { return 3; }

 private:
  // Value of a named counter in the newest (0) or older (1) snapshot; 0 when the
  // library has no such metric.
  std::int64_t Value(int which, int counter) const;

  int m_Position = 0;
  int m_Width = 128;
  int m_Index[29];
  std::vector<std::int64_t> m_Counters[2];
  std::int64_t m_Timestamp[2] = {0, 0};
};

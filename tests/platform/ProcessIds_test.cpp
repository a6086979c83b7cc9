// What a port of the process ids must do: the system's numbers for the process and for each
// live thread.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <set>
#include <thread>
#include <vector>

#include "ProcessIds.h"

TEST(ProcessIds, TheProcessAndEachThreadHaveTheirOwn) {
  EXPECT_EQ(jxplatform::CurrentProcessId(),
            static_cast<uint32_t>(QCoreApplication::applicationPid()));
  const uint32_t main = jxplatform::CurrentThreadId();
  EXPECT_NE(main, 0u);
  EXPECT_EQ(jxplatform::CurrentThreadId(), main);
  // The main thread's id is the process's.
  EXPECT_EQ(main, jxplatform::CurrentProcessId());

  std::vector<uint32_t> ids(4);
  std::vector<std::thread> threads;
  for (uint32_t& id : ids) threads.emplace_back([&id] { id = jxplatform::CurrentThreadId(); });
  for (std::thread& t : threads) t.join();
  std::set<uint32_t> distinct(ids.begin(), ids.end());
  distinct.insert(main);
  EXPECT_EQ(distinct.size(), ids.size() + 1);
}

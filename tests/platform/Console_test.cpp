// What a port of the console must do: write whole texts to standard output in order with the
// C library's own output, from any thread, and keep the status views' escape sequences away
// from anything that is not a terminal.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <QByteArrayList>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "Console.h"
#include "TestSupport.h"

namespace {

// A sink that is not a terminal: only plain text reaches it.
struct PlainSink : jxplatform::ConsoleSink {
  bool IsOpen() override { return true; }
  bool IsTerminal() override { return false; }
  bool Size(int*, int*) override { return false; }
  bool Write(const char* d, std::size_t n) override {
    text.append(d, n);
    return true;
  }
  std::string text;
};

constexpr int kThreads = 4;
constexpr int kLines = 300;

}  // namespace

TEST(Console, EscapeSequencesReachOnlyATerminal) {
  PlainSink plain;
  jxplatform::ConsoleSink* previous = jxplatform::SetConsoleSink(&plain);
  jxplatform::MoveCursor(3, 4);
  jxplatform::PrintAnsi("\033[31mred\033[K");
  jxplatform::ClearRow(2);
  EXPECT_EQ(jxplatform::TerminalRows(30), 30);  // no size known
  EXPECT_TRUE(jxplatform::ConsoleOutputValid());
  EXPECT_TRUE(jxplatform::WriteConsoleOutput("log line\n", 9));
  EXPECT_EQ(plain.text, "log line\n");

  jxplatform::CaptureConsoleSink terminal(80, 25);
  jxplatform::SetConsoleSink(&terminal);
  jxplatform::MoveCursor(3, 4);
  jxplatform::PrintAnsi("\033[31mred\033[K");
  jxplatform::ClearRow(2);
  EXPECT_EQ(jxplatform::TerminalRows(30), 25);
  EXPECT_EQ(terminal.m_Text, "\033[5;4H\033[31mred\033[K\033[3;1H\033[0m\033[2K");
  EXPECT_EQ(jxplatform::SetConsoleSink(previous), &terminal);
}

TEST(Console, StandardOutputClosedIsNoConsole) {
  std::fflush(stdout);
  const int saved = dup(STDOUT_FILENO);
  ASSERT_GE(saved, 0);
  close(STDOUT_FILENO);
  const bool valid = jxplatform::ConsoleOutputValid();
  dup2(saved, STDOUT_FILENO);
  close(saved);
  EXPECT_FALSE(valid);
  EXPECT_TRUE(jxplatform::ConsoleOutputValid());
}

// Run in a child whose standard output is a pipe (so stdio buffers it fully).
TEST(Console, DISABLED_ChildWrites) {
  ASSERT_EQ(qgetenv("JXTEST_CONSOLE_CHILD"), "1") << "run by WritesKeepTheirOrder";
  std::printf("<begin>\n");
  jxplatform::WriteConsoleOutput("one\n", 4);
  std::printf("two\n");  // still in stdio's buffer
  jxplatform::WriteConsoleOutput("three\n", 6);
  jxplatform::PrintAnsi("\033[31mnot a terminal\n");
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < kLines; ++i) {
        const std::string line = "thread " + std::to_string(t) + " line " + std::to_string(i) +
                                 " " + std::string(static_cast<std::size_t>(40 + i % 50), 'x') +
                                 "\n";
        jxplatform::WriteConsoleOutput(line.data(), line.size());
      }
    });
  }
  for (std::thread& t : threads) t.join();
  std::printf("<end>\n");
}

TEST(Console, WritesKeepTheirOrderAndStayWhole) {
  QByteArray out;
  ASSERT_EQ(jxtest::RunSelf("Console.DISABLED_ChildWrites", {"JXTEST_CONSOLE_CHILD=1"}, &out), 0);
  const int begin = out.indexOf("<begin>\n");
  const int end = out.indexOf("<end>\n");
  ASSERT_GE(begin, 0);
  ASSERT_GT(end, begin);
  const QByteArray body = out.mid(begin, end - begin);
  ASSERT_TRUE(body.startsWith("<begin>\none\ntwo\nthree\n")) << body.left(200).toStdString();
  EXPECT_FALSE(body.contains("not a terminal"));
  std::vector<int> next(kThreads, 0);
  const QByteArrayList lines = body.mid(23).split('\n');
  for (const QByteArray& line : lines) {
    if (line.isEmpty()) continue;
    const QByteArrayList words = line.split(' ');
    ASSERT_EQ(words.size(), 5) << line.toStdString();
    const int t = words[1].toInt();
    const int i = words[3].toInt();
    ASSERT_TRUE(t >= 0 && t < kThreads) << line.toStdString();
    EXPECT_EQ(i, next[static_cast<std::size_t>(t)]++) << line.toStdString();
    EXPECT_EQ(words[4], QByteArray(40 + i % 50, 'x'));
  }
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(next[static_cast<std::size_t>(t)], kLines);
}

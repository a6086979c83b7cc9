#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <string>
#include <atomic>
#include <thread>
#include <vector>

#include "CLogFile.h"
#include "TestSupport.h"

namespace {

std::wstring Text(CLogFile<wchar_t>& log) { return std::wstring(log.m_pBuf.get(), log.m_nUsed); }

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString DecodeUtf16Le(const QByteArray& bytes) {
  return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
}

std::wstring W(const QString& s) { return s.toStdWString(); }

}  // namespace

TEST(CLogFile, StartsInMemoryModeWithTheDefaultBuffer) {
  EXPECT_EQ(gLogFile.m_bRing, 1);
  EXPECT_EQ(gLogFile.m_bFile, 1);
  EXPECT_EQ(gLogFile.m_bConsole, 0);
  EXPECT_EQ(gLogFile.m_nBufSize, 4096);
  EXPECT_EQ(gLogFile.m_nUsed, 0);
  EXPECT_FALSE(gLogFile.IsOpen());
}

TEST(CLogFile, MemoryModeKeepsTheNewestText) {
  CLogFile<wchar_t> log;
  log.SetBufferSize(10);
  EXPECT_TRUE(log.WriteString(L"abcdef"));
  EXPECT_TRUE(log.WriteString(L"ghij"));
  EXPECT_EQ(Text(log), L"bcdefghij");
  EXPECT_TRUE(log.WriteString(L"0123456789ABCDEFGHIJ"));  // longer than the buffer
  EXPECT_EQ(Text(log), L"BCDEFGHIJ");
  EXPECT_TRUE(log.WriteString(nullptr));
  EXPECT_TRUE(log.Flush());  // drops the text, writes nothing
  EXPECT_EQ(log.m_nUsed, 0);
  EXPECT_EQ(log.m_pBuf[0], 0);

  // A size with no room for the terminator is refused and the buffer stays.
  log.SetBufferSize(0);
  log.SetBufferSize(-5);
  EXPECT_EQ(log.m_nBufSize, 10);
  EXPECT_TRUE(log.WriteString(L"xyz"));
  EXPECT_EQ(Text(log), L"xyz");
  log.SetBufferSize(1);  // only the terminator: keeps nothing, never overruns
  EXPECT_TRUE(log.WriteString(L"abc"));
  EXPECT_EQ(log.m_nUsed, 0);
}

TEST(CLogFile, FileModeWritesUtf16WithOneByteOrderMark) {
  QTemporaryDir dir;
  const QString path = dir.filePath("log.txt");
  QFile old(path);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("previous content that must go");
  old.close();

  CLogFile<wchar_t> log;
  log.SetBufferSize(8);
  ASSERT_TRUE(log.OpenLog(W(path).c_str()));
  EXPECT_EQ(ReadAll(path).size(), 0);  // truncated
  EXPECT_TRUE(log.WriteString(L"abc"));
  EXPECT_EQ(ReadAll(path).size(), 0);                     // still buffered
  EXPECT_TRUE(log.WriteString(L"defgh"));                 // does not fit: the buffer goes out first
  EXPECT_TRUE(log.WriteString(L"\U0001F600 long text"));  // longer than the buffer: direct
  EXPECT_TRUE(log.WriteString(L"\r\nend"));
  log.CloseLog();
  const QByteArray bytes = ReadAll(path);
  ASSERT_GE(bytes.size(), 2);
  EXPECT_EQ(bytes.left(2), QByteArray("\xFF\xFE", 2));
  EXPECT_EQ(DecodeUtf16Le(bytes.mid(2)), QString::fromUtf8("abcdefgh😀 long text\r\nend"));
  EXPECT_FALSE(bytes.mid(2).contains(QByteArray("\xFF\xFE", 2)));

  // After CloseLog nothing reaches a file: buffered text is accepted, write-outs fail.
  EXPECT_TRUE(log.WriteString(L"1234"));
  EXPECT_FALSE(log.WriteString(L"56789"));
  EXPECT_FALSE(log.Flush());
  EXPECT_FALSE(log.WriteRaw("ab", 2));
  EXPECT_EQ(ReadAll(path), bytes);
}

TEST(CLogFile, AFileThatCannotBeCreatedReportsFalse) {
  CLogFile<wchar_t> log;
  log.SetBufferSize(4);
  EXPECT_FALSE(log.OpenLog(L"/nonexistent-folder/sub/log.txt"));
  EXPECT_TRUE(log.WriteString(L"ab"));
  EXPECT_FALSE(log.WriteString(L"cdefgh"));  // the write-out cannot reach any file
  EXPECT_FALSE(log.Flush());
}

TEST(CLogFile, TimersWriteTheElapsedMilliseconds) {
  CLogFile<wchar_t> log;
  EXPECT_FALSE(log.StopTimer(7, nullptr));
  EXPECT_EQ(log.m_nUsed, 0);
  EXPECT_TRUE(log.StartTimer(7));
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  EXPECT_TRUE(log.StartTimer(7));  // keeps the first start
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  ASSERT_TRUE(log.StopTimer(7, nullptr));
  const QString text = QString::fromStdWString(Text(log));
  const QRegularExpressionMatch m = QRegularExpression("^(\\d+) \\(ms\\)$").match(text);
  ASSERT_TRUE(m.hasMatch()) << text.toStdString();
  EXPECT_GE(m.captured(1).toInt(), 119);
  EXPECT_LT(m.captured(1).toInt(), 5000);
  EXPECT_FALSE(log.StopTimer(7, nullptr));  // erased

  log.Flush();
  EXPECT_TRUE(log.StartTimer(1));
  EXPECT_TRUE(log.StopTimer(1, L"took %d ms\r\n"));
  EXPECT_TRUE(QString::fromStdWString(Text(log)).startsWith("took "));
  EXPECT_TRUE(log.StartTimer(2));
  log.CloseLog();  // forgets the timers
  EXPECT_FALSE(log.StopTimer(2, nullptr));
}

// A timer started before the log is opened still measures the true interval.
TEST(CLogFile, TimersSurviveOpeningTheLog) {
  QTemporaryDir dir;
  const QString path = dir.filePath("timer.log");
  CLogFile<wchar_t> log;
  ASSERT_TRUE(log.StartTimer(5));
  std::this_thread::sleep_for(std::chrono::milliseconds(40));
  ASSERT_TRUE(log.OpenLog(W(path).c_str()));
  std::this_thread::sleep_for(std::chrono::milliseconds(40));
  ASSERT_TRUE(log.StopTimer(5, nullptr));
  log.CloseLog();
  const QString text = DecodeUtf16Le(ReadAll(path).mid(2));
  const QRegularExpressionMatch m = QRegularExpression("^(\\d+) \\(ms\\)$").match(text);
  ASSERT_TRUE(m.hasMatch()) << text.toStdString();
  EXPECT_GE(m.captured(1).toInt(), 79);
  EXPECT_LT(m.captured(1).toInt(), 5000);
}

TEST(CLogFile, EightThreadsWriteWholeLines) {
  QTemporaryDir dir;
  const QString path = dir.filePath("threads.log");
  CLogFile<wchar_t> log;
  log.SetBufferSize(300);  // small: many write-outs while the threads run
  ASSERT_TRUE(log.OpenLog(W(path).c_str()));
  constexpr int kThreads = 8, kLines = 500;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&log, t] {
      for (int i = 0; i < kLines; ++i) {
        wchar_t line[600];
        std::swprintf(line, 600, L"thread %d line %d 中文 \U0001F600 %ls\r\n", t, i,
                      i % 50 == 0 ? std::wstring(400, L'x').c_str() : L"");
        ASSERT_TRUE(log.WriteString(line));
      }
    });
  for (auto& th : threads) th.join();
  log.CloseLog();

  const QByteArray bytes = ReadAll(path);
  ASSERT_EQ(bytes.left(2), QByteArray("\xFF\xFE", 2));
  const QString text = DecodeUtf16Le(bytes.mid(2));
  QStringList lines = text.split("\r\n");
  ASSERT_EQ(lines.takeLast(), QString());
  ASSERT_EQ(lines.size(), kThreads * kLines);
  const QRegularExpression whole(QString::fromUtf8("^thread (\\d) line (\\d+) 中文 😀 x*$"));
  std::vector<int> next(kThreads, 0);
  for (const QString& line : lines) {
    const QRegularExpressionMatch m = whole.match(line);
    ASSERT_TRUE(m.hasMatch()) << line.toStdString();
    const int t = m.captured(1).toInt();
    EXPECT_EQ(m.captured(2).toInt(), next[t]++);  // each thread's lines in its own order
  }
}

// gLogFile is shared by the whole process: timers started and stopped on several threads, and
// CloseLog beside them, never lose a timer of another thread or touch a freed one.
TEST(CLogFile, TimersFromFourThreads) {
  QTemporaryDir dir;
  const QString path = dir.filePath("timers.log");
  CLogFile<wchar_t> log;
  ASSERT_TRUE(log.OpenLog(W(path).c_str()));
  constexpr int kThreads = 4, kTimers = 2000;
  std::vector<std::thread> threads;
  std::atomic<int> lost{0};
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&log, &lost, t] {
      for (int i = 0; i < kTimers; ++i) {
        const int32_t number = t * kTimers + i;
        log.StartTimer(number);
        if (i % 3 == 0) log.StartTimer(number + 1);  // a second timer of the same thread
        if (!log.StopTimer(number, L"%d\r\n")) ++lost;
      }
    });
  for (auto& th : threads) th.join();
  log.CloseLog();
  EXPECT_EQ(lost.load(), 0);
  const QStringList lines = DecodeUtf16Le(ReadAll(path).mid(2)).split("\r\n");
  EXPECT_EQ(lines.size(), kThreads * kTimers + 1);

  // Forgetting every timer while the threads run.
  CLogFile<wchar_t> ring;
  std::atomic<bool> stop{false};
  std::thread closer([&ring, &stop] {
    while (!stop.load()) ring.CloseLog();
  });
  threads.clear();
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&ring, t] {
      for (int i = 0; i < kTimers; ++i) {
        ring.StartTimer(t * kTimers + i);
        ring.StopTimer(t * kTimers + i, nullptr);
      }
    });
  for (auto& th : threads) th.join();
  stop = true;
  closer.join();
  ring.CloseLog();
  EXPECT_FALSE(ring.StopTimer(0, nullptr));
}

TEST(CLogFile, ConsoleModeWritesUtf8ToStandardOutput) {
  if (qEnvironmentVariableIsSet("JXTEST_LOG_CONSOLE")) {
    CLogFile<wchar_t> log;
    ASSERT_TRUE(log.OpenConsole());
    std::fflush(stdout);
    std::printf("<<");
    std::fflush(stdout);
    EXPECT_TRUE(log.WriteString(L"h\u00e9llo \u4e2d\U0001F600"));
    std::printf(">>\n");
    std::fflush(stdout);
    return;
  }
  QByteArray out;
  EXPECT_EQ(jxtest::RunSelf("CLogFile.ConsoleModeWritesUtf8ToStandardOutput",
                            {"JXTEST_LOG_CONSOLE=1"}, &out),
            0);
  EXPECT_TRUE(out.contains("<<h\xC3\xA9llo \xE4\xB8\xAD\xF0\x9F\x98\x80>>"));
}

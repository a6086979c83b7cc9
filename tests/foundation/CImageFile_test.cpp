#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <cstdint>
#include <cstring>
#include <string>

#include "CImageFile.h"
#include "FileTestUtil.h"
#include "TestSupport.h"

namespace {

using jxtest::ReadBytes;
using jxtest::TempFile;
using jxtest::W;
using jxtest::WriteBytes;

TEST(CImageFile, MemoryModeReadsWritesAndBounds) {
  char buf[8] = {'a', 'b', 'c', 0, 'x', 'y', 'z', 'w'};
  CImageFile store;
  ASSERT_TRUE(store.OpenMemory(sizeof buf, buf, false));
  EXPECT_TRUE(store.IsOpen());
  EXPECT_EQ(store.GetSize(), 8);
  EXPECT_EQ(store.GetType(), 22);

  char out[16] = {};
  EXPECT_TRUE(store.ReadAt(6, out, 10));  // fewer bytes available still succeeds
  EXPECT_EQ(std::string(out, 2), "zw");
  EXPECT_EQ(store.m_nPos, 8);
  EXPECT_FALSE(store.ReadAt(8, out, 1));  // an offset equal to the size fails
  EXPECT_FALSE(store.Read(out, 1));       // position at the end

  // Write at the end of the buffer fails and never grows it.
  EXPECT_FALSE(store.Write("q", 1));
  EXPECT_TRUE(store.WriteAt(7, "QR", 2));
  EXPECT_EQ(buf[7], 'Q');
  EXPECT_EQ(store.GetSize(), 8);
  EXPECT_FALSE(store.SetSize(4));  // memory stores have a fixed size

  // Open without a path on a memory store succeeds and keeps the position.
  store.m_nPos = 3;
  EXPECT_TRUE(store.Open(nullptr));
  EXPECT_EQ(store.m_nPos, 3);
  store.Close();
  EXPECT_FALSE(store.IsOpen());
}

TEST(CImageFile, ReadStringZStopsAtTerminatorCapacityAndEnd) {
  uint8_t bytes[] = {'a', 'b', 'c', 0, 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k'};
  CImageFile store;
  ASSERT_TRUE(store.OpenMemory(sizeof bytes, bytes, false));
  uint8_t out[16];
  EXPECT_EQ(store.ReadStringZ8(0, out, 8, 2), 3);
  EXPECT_STREQ(reinterpret_cast<char*>(out), "abc");
  // Eight non-zero bytes with capacity 8: length 7, the eighth unit becomes the terminator.
  EXPECT_EQ(store.ReadStringZ8(4, out, 8, 3), 7);
  EXPECT_STREQ(reinterpret_cast<char*>(out), "defghij");
  EXPECT_EQ(store.ReadStringZ8(0, out, 0, 4), 0);
  // The store ends before a terminator: only what was there is the string (no stale units).
  std::memset(out, 'Z', sizeof out);
  EXPECT_EQ(store.ReadStringZ8(8, out, 16, 16), 4);
  EXPECT_STREQ(reinterpret_cast<char*>(out), "hijk");

  uint16_t w16[] = {'h', 'i', 0, 'x'};
  CImageFile s16;
  ASSERT_TRUE(s16.OpenMemory(sizeof w16, w16, false));
  uint16_t o16[8];
  EXPECT_EQ(s16.ReadStringZ16(0, o16, 8, 1), 2);
  uint32_t w32[] = {0x1F600, 'a', 0};
  CImageFile s32;
  ASSERT_TRUE(s32.OpenMemory(sizeof w32, w32, false));
  uint32_t o32[8];
  EXPECT_EQ(s32.ReadStringZ32(0, o32, 8, 8), 2);
  EXPECT_EQ(o32[0], 0x1F600u);
}

TEST(CImageFile, PagesAndWindow) {
  QByteArray data(6000, 'p');
  CImageFile store;
  ASSERT_TRUE(store.OpenMemory(data.size(), data.data(), false));
  char page[4096];
  // The second page lies partly past the end: the rest reads as zeros.
  EXPECT_TRUE(store.ReadPage(4096, page));
  EXPECT_EQ(page[0], 'p');
  EXPECT_EQ(page[6000 - 4096 - 1], 'p');
  EXPECT_EQ(page[6000 - 4096], 0);
  EXPECT_EQ(page[4095], 0);
  EXPECT_TRUE(store.IsOutsideWindow(6000));
  EXPECT_FALSE(store.IsOutsideWindow(0));
  EXPECT_EQ(store.MoveWindow(100), 100);
  EXPECT_TRUE(store.IsOutsideWindow(99));
  EXPECT_EQ(store.m_nWinEnd, 6100);
  EXPECT_EQ(store.ResetWindow(), 6000);
}

// A page offset so far from the window that offset - window start overflows is refused: the
// page reads as zeros and nothing is written.
TEST(CImageFile, PageOffsetsThatOverflowAreRefused) {
  QByteArray data(6000, 'p');
  CImageFile store;
  ASSERT_TRUE(store.OpenMemory(data.size(), data.data(), false));
  struct Case {
    int64_t windowStart;
    int64_t pageOffset;
  };
  const Case cases[] = {
      {100, INT64_MIN},
      {1, INT64_MIN},
      {-100, INT64_MAX},
  };
  char page[4096];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pageOffset);
    store.ResetWindow();
    store.MoveWindow(c.windowStart);
    std::memset(page, 'x', sizeof page);
    EXPECT_FALSE(store.ReadPage(c.pageOffset, page));
    EXPECT_EQ(page[0], 0);
    EXPECT_EQ(page[4095], 0);
    EXPECT_FALSE(store.WritePage(c.pageOffset, page));
  }
  EXPECT_EQ(data, QByteArray(6000, 'p'));
}

TEST(CImageFile, FileModeOpenCreateReopenForWrite) {
  const QString path = TempFile("store.bin");
  WriteBytes(path, "0123456789");
  CImageFile store;
  ASSERT_TRUE(store.Open(W(path).c_str()));
  EXPECT_EQ(store.GetSize(), 10);
  EXPECT_EQ(std::wstring(store.m_szFileName), W(path));
  char out[4] = {};
  EXPECT_TRUE(store.ReadAt(10, out, 0));  // at the end only a count of 0 succeeds
  EXPECT_FALSE(store.ReadAt(10, out, 1));
  EXPECT_FALSE(store.ReadAt(11, out, 0));
  EXPECT_FALSE(store.Write("x", 1));        // read-only: Write does not reopen
  EXPECT_TRUE(store.WriteAt(10, "AB", 2));  // WriteAt reopens for writing
  EXPECT_EQ(store.GetSize(), 12);
  EXPECT_TRUE(store.Write("C", 1));
  store.Close();
  EXPECT_EQ(ReadBytes(path), QByteArray("0123456789ABC"));

  // A path written with "\" reaches the same file.
  QString back = path;
  back.replace('/', '\\');
  CImageFile again;
  ASSERT_TRUE(again.Create(W(back).c_str(), 5));
  EXPECT_EQ(again.GetSize(), 5);
  again.Close();
  EXPECT_EQ(QFile(path).size(), 5);

  CImageFile missing;
  EXPECT_FALSE(missing.Open(W(TempFile("no-such-file")).c_str()));
  EXPECT_FALSE(missing.Open(L""));
  EXPECT_FALSE(missing.IsOpen());
  EXPECT_TRUE(again.Open(W(path).c_str()));
  EXPECT_TRUE(again.DeleteFile());
  EXPECT_FALSE(QFile::exists(path));
}

// DeleteRange on a 3 MiB random file, checked against Python's slicing of the same bytes.
TEST(CImageFile, DeleteRangeMatchesPythonSlicing) {
  if (!jxtest::HaveProgram("python3")) GTEST_SKIP() << "python3 is not installed";
  constexpr int64_t MiB = 1 << 20;
  QByteArray data(3 * MiB, Qt::Uninitialized);
  QRandomGenerator gen(42);
  gen.fillRange(reinterpret_cast<quint32*>(data.data()), data.size() / 4);
  const QString source = TempFile("random.bin");
  WriteBytes(source, data);

  struct Case {
    int64_t offset, count;
  } cases[] = {
      {0, 4096},         // tail of 3 MiB - 4096: three steps, the last one partial
      {0, MiB},          // tail of exactly 2 MiB: two full steps
      {MiB, 1},          // tail just under 2 MiB
      {MiB, MiB},        // tail of exactly 1 MiB: one buffer
      {MiB + 1, 12345},  // unaligned
      {2 * MiB, MiB},    // tail 0: only shrinks
      {2 * MiB, 0},      // nothing removed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "offset " << c.offset << " count " << c.count);
    const QString work = TempFile("work.bin");
    const QString expect = TempFile("expect.bin");
    QFile::remove(work);
    ASSERT_TRUE(QFile::copy(source, work));
    CImageFile store;
    ASSERT_TRUE(store.Open(W(work).c_str()));
    EXPECT_TRUE(store.DeleteRange(c.offset, c.count));
    EXPECT_EQ(store.GetSize(), 3 * MiB - c.count);
    store.Close();
    const QString script = QString(
                               "import sys\nd=open(sys.argv[1],'rb').read()\n"
                               "open(sys.argv[2],'wb').write(d[:%1]+d[%1+%2:])\n")
                               .arg(c.offset)
                               .arg(c.count);
    ASSERT_EQ(jxtest::RunProgram("python3", {"-c", script, source, expect}), 0);
    EXPECT_EQ(jxtest::RunProgram("cmp", {work, expect}), 0);
  }

  // Beyond the end: nothing changes.
  CImageFile store;
  ASSERT_TRUE(store.Open(W(source).c_str()));
  EXPECT_FALSE(store.DeleteRange(3 * MiB - 10, 11));
  EXPECT_FALSE(store.DeleteRange(10, INT64_MAX));
  EXPECT_EQ(store.GetSize(), 3 * MiB);
}

TEST(CImageFile, DeleteRangeInMemoryMovesDataKeepsSize) {
  char buf[] = "abcdefgh";
  CImageFile store;
  ASSERT_TRUE(store.OpenMemory(8, buf, false));
  EXPECT_TRUE(store.DeleteRange(2, 3));
  EXPECT_EQ(std::string(buf, 5), "abfgh");
  EXPECT_EQ(store.GetSize(), 8);
  EXPECT_FALSE(store.DeleteRange(6, 3));
  // A count so large that offset + count would overflow is beyond the end too.
  EXPECT_FALSE(store.DeleteRange(1, INT64_MAX));
  EXPECT_FALSE(store.DeleteRange(INT64_MAX, 1));
  EXPECT_EQ(std::string(buf, 8), std::string("abfghfgh", 8));
}

// Open without a path and without a file to take fails and leaves the store as it was: a
// read-only file still reopens for writing when WriteAt needs it.
TEST(CImageFile, FailedTakeOverKeepsTheStore) {
  const QString path = TempFile("takeover.bin");
  WriteBytes(path, "abcdef");
  CImageFile store;
  ASSERT_TRUE(store.Open(W(path).c_str()));
  const uint32_t flags = store.m_nFlags;
  EXPECT_FALSE(store.Open(nullptr, nullptr));
  EXPECT_EQ(store.m_nFlags, flags);
  EXPECT_TRUE(store.WriteAt(0, "X", 1));
  store.Close();
  EXPECT_EQ(ReadBytes(path), QByteArray("Xbcdef"));

  CImageFile closed;
  EXPECT_FALSE(closed.Open(nullptr, nullptr));
  EXPECT_EQ(closed.m_nFlags, 0u);
}

int64_t CountingRead(int64_t offset, void* buffer, int64_t count, void* context) {
  ++*static_cast<int*>(context);
  std::memset(buffer, 'r', static_cast<size_t>(count));
  return count;
}

TEST(CImageFile, CallbacksReplaceTheWindowAccess) {
  CImageFile store;
  int calls = 0;
  store.SetReadCallback(CountingRead, &calls);
  char page[4096];
  EXPECT_TRUE(store.ReadPage(0, page));
  EXPECT_EQ(page[4095], 'r');
  EXPECT_EQ(calls, 1);
  store.SetWriteCallback(nullptr, nullptr);
  EXPECT_EQ(store.CallWrite(0, page, 1), 0);
}

// The flagged form is refused and never swaps in a buffer smaller than the store's size.
TEST(CImageFile, FlaggedOpenMemoryLeavesTheStoreAsItWas) {
  char buf[100];
  std::memset(buf, 'm', sizeof buf);
  CImageFile store;
  ASSERT_TRUE(store.OpenMemory(sizeof buf, buf, false));
  EXPECT_FALSE(store.OpenMemory(4, nullptr, true));
  EXPECT_EQ(store.m_pBuffer, reinterpret_cast<uint8_t*>(buf));
  EXPECT_EQ(store.GetSize(), 100);
  char out[10] = {};
  ASSERT_TRUE(store.ReadAt(90, out, 10));
  EXPECT_EQ(std::string(out, 10), std::string(10, 'm'));

  CImageFile closed;
  EXPECT_FALSE(closed.OpenMemory(16, nullptr, true));
  EXPECT_FALSE(closed.IsOpen());
}

TEST(CImageFile, OwnedMemoryBufferIsFreedByClose) {
  CImageFile store;
  ASSERT_TRUE(store.OpenMemory(64, nullptr, false));
  EXPECT_TRUE(store.m_nFlags & CImageFile::kOwnedBuffer);
  EXPECT_TRUE(store.WriteAt(0, "hello", 5));
  char out[6] = {};
  EXPECT_TRUE(store.ReadAt(0, out, 5));
  EXPECT_STREQ(out, "hello");
  // The store is destroyed while still open: the destructor releases the buffer (ASan checks).
}

}  // namespace

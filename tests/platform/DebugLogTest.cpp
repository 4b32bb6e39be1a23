/*
 * Checks the debug log writer. Lines are written as UTF-16LE behind a byte order mark, each
 * stamped with the clock's time of day and a number from the supplied callback, and Close adds a
 * quit line. Long messages are cut but keep their CR LF. Each new Open empties the log, a second
 * opener is refused while one is open, and uncreatable paths and FIFOs are skipped. The
 * process-wide log formats printf-style lines from several threads. A ManualClock fixes every
 * timestamp, so the expectations can be byte for byte.
 */
#include "platform/DebugLog.h"

#include <gtest/gtest.h>

#include <thread>

#include "support/Fifo.h"
#include "support/TempDir.h"

namespace mivo {
namespace {

// Each unit is written low byte first, matching the file's little-endian layout; u'A' becomes 'A'
// followed by a zero byte.
std::string Utf16Le(std::u16string_view text) {
  std::string bytes;
  for (char16_t c : text) bytes += static_cast<char>(c & 0xFF), bytes += static_cast<char>(c >> 8);
  return bytes;
}

class DebugLogTest : public testing::Test {
 protected:
  // The callback supplies the second column, and fixing it at 5000000000 keeps every line
  // predictable.
  bool Open(DebugLog& log) { return log.Open(file, clock, [] { return uint64_t{5000000000}; }); }

  test::TempDir dir;
  std::filesystem::path file = dir / "mivo.log";
  platform::ManualClock clock{0, platform::LocalTime{2009, 6, 1, 15, 9, 5, 7, 0}};
};

TEST_F(DebugLogTest, WritesByteOrderMarkLinesAndQuitAsUtf16) {
  DebugLog log;
  ASSERT_TRUE(Open(log));
  log.Write(u"Play:\\Storage Card\\100% Hits\\a.mp3");
  // Advancing 61000 ms moves 09:05:07 to 09:06:08, the time stamped on the quit line.
  clock.Advance(61000);
  log.Close();
  EXPECT_EQ(test::ReadFile(file), "\xFF\xFE" + Utf16Le(u"09:05:07 \t5000000000 \tPlay:\\Storage Card\\100% Hits\\a.mp3\r\n"
                                                         u"09:06:08 \t5000000000 \tquit\r\n"));
  std::string closed = test::ReadFile(file);
  // Writes after Close are dropped, so the file stays byte-identical.
  log.Write(u"after close");
  EXPECT_EQ(test::ReadFile(file), closed);
}

TEST_F(DebugLogTest, LongMessagesAreCutButKeepTheirLineEnd) {
  DebugLog log;
  ASSERT_TRUE(Open(log));
  log.Write(std::u16string(600, u'x'));
  log.Write(u"next");
  log.Close();
  std::string bytes = test::ReadFile(file);
  std::string prefix = Utf16Le(u"09:05:07 \t5000000000 \t");
  size_t firstEnd = bytes.find(Utf16Le(u"\r\n"));
  // The first CR LF sits after the 2-byte mark and kLineCapacity - 3 two-byte units, so the
  // 600-unit message was cut. The next line then starts 4 bytes later with its own prefix.
  EXPECT_EQ(firstEnd, 2 + 2 * (DebugLog::kLineCapacity - 3));
  EXPECT_EQ(bytes.substr(firstEnd + 4, prefix.size()), prefix);
}

TEST_F(DebugLogTest, EveryStartEmptiesTheLogButASecondWriterLeavesItAlone) {
  {
    DebugLog first;
    ASSERT_TRUE(Open(first));
    first.Write(u"first run");
  }
  DebugLog running;
  ASSERT_TRUE(Open(running));
  running.Write(u"second run");
  DebugLog intruder;
  // The second open fails while the first log is still open, and its Write is then ignored.
  EXPECT_FALSE(Open(intruder));
  intruder.Write(u"must not appear");
  running.Close();
  std::string bytes = test::ReadFile(file);
  EXPECT_EQ(bytes.find(Utf16Le(u"first run")), std::string::npos);
  EXPECT_NE(bytes.find(Utf16Le(u"second run")), std::string::npos);
  EXPECT_EQ(bytes.find(Utf16Le(u"must not appear")), std::string::npos);
}

TEST_F(DebugLogTest, AnUncreatableLogIsSkippedSilently) {
  DebugLog log;
  EXPECT_FALSE(log.Open(dir / "missing" / "mivo.log", clock));
  log.Write(u"nothing");
  log.Close();
  // Open does not create missing parent folders.
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

TEST_F(DebugLogTest, AFifoInTheLogsPlaceIsSkippedWithoutWaitingForAReader) {
  test::MakeFifo(file);
  DebugLog log;
  EXPECT_TRUE(test::EndsWithoutTheOtherEnd({file}, [&] { EXPECT_FALSE(Open(log)); }));
  log.Write(u"nothing");
  EXPECT_FALSE(log.IsOpen());
}

TEST_F(DebugLogTest, LogLineFormatsIntoTheProcessLogAndTreatsArgumentsAsData) {
  // ProcessLog is shared by every thread, and its callback here returns 42.
  ASSERT_TRUE(ProcessLog().Open(file, clock, [] { return uint64_t{42}; }));
  // Arguments are substituted once and not scanned again, so the %d and %s inside the path reach
  // the file literally.
  LogLine(u"Play:%s %d P=%d", u"\\a %d %s.mp3", 3, -1);
  std::vector<std::thread> writers;
  for (int t = 0; t < 4; ++t)
    writers.emplace_back([] {
      for (int i = 0; i < 50; ++i) LogLine(u"worker line %d", i);
    });
  for (auto& writer : writers) writer.join();
  ProcessLog().Close();
  std::string bytes = test::ReadFile(file);
  EXPECT_NE(bytes.find(Utf16Le(u"09:05:07 \t42 \tPlay:\\a %d %s.mp3 3 P=-1\r\n")), std::string::npos);
  size_t lines = 0;
  for (size_t at = 0; (at = bytes.find(Utf16Le(u"\r\n"), at)) != std::string::npos; at += 4) ++lines;
  // The total is one Play line, 200 worker lines from 4 threads of 50 each, and the quit line, so
  // no line was lost or split.
  EXPECT_EQ(lines, 1u + 200 + 1);
}

TEST_F(DebugLogTest, DebugLinesOnlyWhileTheSettingIsOn) {
  ProcessLog().SetDebugOn(true);
  ASSERT_TRUE(ProcessLog().Open(file, clock, [] { return uint64_t{42}; }));
  DebugLine(u"hidden %d", 1);  // a new log starts with the setting off until it is read
  ProcessLog().SetDebugOn(true);
  DebugLine(u"shown %d", 2);
  ProcessLog().Close();
  std::string bytes = test::ReadFile(file);
  EXPECT_EQ(bytes.find(Utf16Le(u"hidden")), std::string::npos);
  EXPECT_NE(bytes.find(Utf16Le(u"shown 2")), std::string::npos);
}

TEST_F(DebugLogTest, TimedLinesForAFileOfItsOwnLeaveOutTheMemory) {
  platform::BufferedFile own = platform::BufferedFile::Open(dir / "Vorn.txt", "wb");
  WriteTimedLine(own, clock.Now(), u"OGL init 100%");
  WriteTimedLine(own, clock.Now(), std::u16string(400, u'y'));
  own.Close();
  std::string bytes = test::ReadFile(dir / "Vorn.txt");
  EXPECT_TRUE(bytes.starts_with(Utf16Le(u"09:05:07 \tOGL init 100%\r\n09:05:07 \tyyy")));
  // The first line is 25 units. The second, with its 400-unit message cut, fills kLineCapacity - 1
  // units. No byte order mark and no number column are written.
  EXPECT_EQ(bytes.size(), 2u * (25 + DebugLog::kLineCapacity - 1));
}

TEST(AvailablePhysicalMemory, IsThePlausibleAmountOfThisMachine) {
  uint64_t available = AvailablePhysicalMemory();
  // The bounds of 1 MiB and 1 PiB only reject implausible values such as zero.
  EXPECT_GT(available, uint64_t{1} << 20);
  EXPECT_LT(available, uint64_t{1} << 50);
}

}  // namespace
}  // namespace mivo

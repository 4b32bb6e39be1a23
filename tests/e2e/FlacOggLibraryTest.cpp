// A library of a FLAC, an Ogg Vorbis and an Opus album: the program lists the three albums, plays
// every song through to its end with the GStreamer engine (into the simulated device's silent,
// clocked sink), following the play steps in its debug log, and keeps each song's embedded front
// cover as its album's "folder.jpg".
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "MivoProcess.h"

namespace mivo {
namespace {

using test::DumpValue;
using test::MivoDevice;

struct Song {
  const char* fixture;
  const char* path;  // below "My Documents\My Music"
};
// In the order of the library: albums sorted by their folder names.
constexpr Song kSongs[] = {
    {"tagged.flac", "FLAC Album\\01 Tone.flac"},
    {"tagged.opus", "Opus Album\\01 Song.opus"},
    {"tagged.ogg", "Vorbis Album\\01 Tone.ogg"},
};

std::string Fixture(const char* name) {
  return test::ReadFile(std::filesystem::path(MIVO_SOURCE_DIR) / "tests/fixtures/tags" / name);
}

std::string DevicePath(const Song& song) { return std::string("\\My Documents\\My Music\\") + song.path; }

struct LogLine {
  int seconds = 0;  // time of day
  std::string message;
};

std::vector<LogLine> ReadLog(const MivoDevice& device) {
  const std::string text = test::AsciiFromUtf16(test::ReadFile(device.ProgramFile("mivo.log")));
  std::vector<LogLine> lines;
  const std::regex line("(\\d\\d):(\\d\\d):(\\d\\d) \t\\d+ \t(.*)");
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    std::smatch match;
    const std::string one = text.substr(start, end - start);
    if (!std::regex_match(one, match, line)) continue;
    lines.push_back({std::stoi(match[1]) * 3600 + std::stoi(match[2]) * 60 + std::stoi(match[3]), match[4]});
  }
  return lines;
}

bool Logged(const std::vector<LogLine>& lines, const std::string& message) {
  for (const LogLine& line : lines)
    if (line.message == message) return true;
  return false;
}

void Replace(const std::filesystem::path& file, const std::string& from, const std::string& to) {
  std::string text = test::ReadFile(file);
  const size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
  test::WriteFile(file, text);
}

std::string Escaped(const std::string& path) {
  std::string escaped;
  for (char c : path) escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
  return escaped;
}

TEST(FlacOggLibrary, ListsTheThreeAlbumsAndPlaysEverySongWithGStreamer) {
  MivoDevice device;
  const std::filesystem::path music = device.Device() / "fs" / "My Documents" / "My Music";
  for (const Song& song : kSongs) {
    std::string relative = song.path;
    std::replace(relative.begin(), relative.end(), '\\', '/');
    test::WriteFile(music / relative, Fixture(song.fixture));
  }

  const test::ProcessResult listed = device.RunScript("dump\nquit\n");
  ASSERT_EQ(listed.exitCode, 0) << listed.err;
  EXPECT_EQ(DumpValue(listed.out, "albums"), "3") << listed.out;
  EXPECT_EQ(DumpValue(listed.out, "songs"), "3") << listed.out;

  // Resume playing at the first song, with the debug log on; the queue then runs to its end.
  const std::filesystem::path hive = device.Hive("HKEY_CURRENT_USER.reg");
  Replace(hive, "\"LastMusic\"=\"\"", "\"LastMusic\"=\"" + Escaped(DevicePath(kSongs[0])) + "\"");
  Replace(hive, "\"LastPaused\"=hex:01", "\"LastPaused\"=hex:00");
  Replace(hive, "\"AlwaysResumeOnStart\"=hex:00", "\"AlwaysResumeOnStart\"=hex:00\n\"DebugOn\"=hex:01");
  const pid_t program = device.Start({"--engine", "gstreamer"}, "play-out", "play-err");
  ASSERT_GT(program, 0);
  std::vector<LogLine> log;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (!Logged(log = ReadLog(device), "FullStop end") && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(device.Post(0x0010), 0);  // WM_CLOSE
  EXPECT_EQ(MivoDevice::Wait(program), 0);
  ASSERT_TRUE(Logged(log, "FullStop end")) << "the queue did not reach its end";

  // Each song starts, the player reports Playing (3) and, after the song's 2.3 s, MediaEnded (8);
  // a song the player cannot decode would end at once, without Playing.
  std::vector<std::string> played;
  for (size_t i = 0; i < log.size(); ++i) {
    if (!log[i].message.starts_with("Play:")) continue;
    const std::string path = log[i].message.substr(5, log[i].message.rfind(" 0 P=0") - 5);
    played.push_back(path);
    bool playing = false;
    size_t end = i + 1;
    for (; end < log.size() && !log[end].message.starts_with("Play:"); ++end) {
      if (log[end].message == "WM_COMMAND 3") playing = true;
      if (log[end].message == "WM_COMMAND 8") break;
    }
    ASSERT_LT(end, log.size()) << path << " never ended";
    EXPECT_TRUE(playing) << path;
    EXPECT_GE((log[end].seconds - log[i].seconds + 86400) % 86400, 2) << path << " ended early";
  }
  std::vector<std::string> expected;
  for (const Song& song : kSongs) expected.push_back(DevicePath(song));
  EXPECT_EQ(played, expected);
  for (const LogLine& line : log) EXPECT_FALSE(line.message.starts_with("player:")) << line.message;

  // Each song's front cover was taken from its tags when it started and kept beside it.
  const std::string cover = Fixture("cover.jpg");
  for (const Song& song : kSongs) {
    std::string folder = song.path;
    folder.resize(folder.find('\\'));
    EXPECT_EQ(test::ReadFile(music / folder / "folder.jpg"), cover) << folder;
  }
}

}  // namespace
}  // namespace mivo

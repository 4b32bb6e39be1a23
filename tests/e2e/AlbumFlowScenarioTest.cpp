// The album flow end to end: the program on a simulated device playing a song on Now Playing, the
// display turned sideways and back with the scenario line `rotate`, with OpenGL ES and with the flat
// renderer, watched through `dump`, shots and the files the album art worker writes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "MivoProcess.h"
#include "support/DecodedPng.h"
#include "support/PictureFiles.h"

namespace mivo {
namespace {

using test::MivoDevice;

constexpr int kAlbums = 30;
constexpr int kPlayingAlbum = 12;

// A PCM file of 8-bit mono samples at 1 Hz: 200 bytes of sound last 200 s.
std::string LongQuietWav() {
  auto le32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto le16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  std::string format = le16(1) + le16(1) + le32(1) + le32(1) + le16(1) + le16(8);
  std::string data(200, '\x80');
  return "RIFF" + le32(4 + 8 + 16 + 8 + 200) + "WAVE" + "fmt " + le32(16) + format + "data" + le32(200) + data;
}

// Each album's cover in a colour of its own, far from the default cover's dark blue-grey.
test::Rgba CoverColour(int album) {
  return {static_cast<uint8_t>(album % 2 == 0 ? 240 : 40), static_cast<uint8_t>(40 + album * 7),
          static_cast<uint8_t>(album % 3 == 0 ? 230 : 30)};
}

std::string AlbumName(int album) {
  char name[16];
  std::snprintf(name, sizeof name, "Album %02d", album);
  return name;
}

std::vector<std::string> DumpLines(const std::string& out) {
  std::vector<std::string> lines;
  std::istringstream stream(out);
  for (std::string line; std::getline(stream, line);)
    if (line.find("queue_count=") != std::string::npos) lines.push_back(line);
  return lines;
}

// The bounding box of the pixels within `tolerance` of a colour in a shot.
struct Box {
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
  bool Empty() const { return right < left; }
};
Box BoxOf(const test::DecodedPng& png, test::Rgba colour, int tolerance = 28) {
  Box box;
  for (int y = 0; y < png.height; ++y) {
    for (int x = 0; x < png.width; ++x) {
      const std::vector<uint8_t> p = png.Pixel(x, y);
      if (std::abs(p[0] - colour.r) > tolerance || std::abs(p[1] - colour.g) > tolerance ||
          std::abs(p[2] - colour.b) > tolerance)
        continue;
      box.left = std::min(box.left, x), box.right = std::max(box.right, x);
      box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
    }
  }
  return box;
}

// Thirty albums of one song each, every one with its "folder.jpg" and none with a cache file yet; the
// settings let the system's rotation open the flow, and the twelfth album plays at start.
class AlbumFlowScenario : public ::testing::Test {
 protected:
  AlbumFlowScenario() {
    for (int album = 1; album <= kAlbums; ++album) {
      const std::filesystem::path folder = Music() / AlbumName(album);
      test::WriteFile(folder / "1.wav", LongQuietWav());
      test::WriteFile(folder / "folder.jpg", test::EncodeJpeg(test::PixelGrid(64, 64, CoverColour(album))));
    }
    EXPECT_EQ(device.RunScript("quit\n").exitCode, 0);  // the first run writes the defaults
    for (int album = 1; album <= kAlbums; ++album) std::filesystem::remove(Music() / AlbumName(album) / "mivo1.tag");
    const std::filesystem::path hive = device.Hive("HKEY_CURRENT_USER.reg");
    std::string text = test::ReadFile(hive);
    const std::string key = "[HKEY_CURRENT_USER\\Software\\Korvel\\Mivo]\n";
    text.insert(text.find(key) + key.size(), "\"NoAlbumFlow\"=hex:00\n\"IgnoreScreenRotation\"=hex:00\n");
    const std::string song = "\\\\My Documents\\\\My Music\\\\" + AlbumName(kPlayingAlbum) + "\\\\1.wav";
    Replace(text, "\"LastMusic\"=\"\"", "\"LastMusic\"=\"" + song + "\"");
    Replace(text, "\"LastPaused\"=hex:01", "\"LastPaused\"=hex:00");
    test::WriteFile(hive, text);
  }

  static void Replace(std::string& text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
  }
  std::filesystem::path Music() const { return device.Device() / "fs" / "My Documents" / "My Music"; }
  std::string Shot(const std::string& name) const { return (device.dir / name).string(); }

  // Runs the scenario, with OpenGL ES switched off when asked; the dump lines.
  std::vector<std::string> Run(const std::string& script, bool withoutOpenGl) {
    if (withoutOpenGl) setenv("MIVO_NO_OPENGL", "1", 1);
    const test::ProcessResult run = device.RunScript(script);
    unsetenv("MIVO_NO_OPENGL");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return DumpLines(run.out);
  }

  // Sideways and back while the song plays; a shot of the flow at rest, then a drag of the row to
  // the left (touches in the turned display's coordinates, 800 × 480).
  std::vector<std::string> TurnAndBack(const std::string& shot, bool withoutOpenGl, bool drag = true) {
    std::string script = "wait 300\ndump\nrotate 1\nwait 600\ndump\n";
    // Time for the album art worker to go through the table while the flow is shown.
    // `wait` moves the device's clock only; the worker needs real time, which `stall` gives it.
    for (int i = 0; i < 40; ++i) script += "wait 100\n";
    script += "stall 4000\n";
    script += "shot " + Shot(shot) + "\ndump\n";
    if (drag) {
      script += "press 500 240\nwait 40\nmove 420 240\nwait 40\nmove 300 240\nwait 40\n";
      script += "release 300 240\nwait 400\ndump\n";
    }
    script += "rotate 0\nwait 600\ndump\nquit\n";
    return Run(script, withoutOpenGl);
  }

  MivoDevice device;
};

TEST_F(AlbumFlowScenario, TurningSidewaysShowsTheFlowAndUprightReturnsToNowPlaying) {
  const std::vector<std::string> gl = TurnAndBack("gl.png", false);
  const std::vector<std::string> flat = TurnAndBack("flat.png", true);
  for (const auto& dumps : {gl, flat}) {
    ASSERT_EQ(dumps.size(), 5u);
    EXPECT_EQ(test::DumpValue(dumps[0], "screen"), "4") << dumps[0];
    EXPECT_EQ(test::DumpValue(dumps[1], "screen"), "5") << dumps[1];
    EXPECT_EQ(test::DumpValue(dumps[1], "flow"), std::to_string(kPlayingAlbum));
    EXPECT_EQ(test::DumpValue(dumps[3], "screen"), "5") << dumps[3];
    EXPECT_EQ(test::DumpValue(dumps[3], "flow"), std::to_string(kPlayingAlbum + 1)) << "dragged to the left";
    EXPECT_EQ(test::DumpValue(dumps[4], "screen"), "4") << dumps[4];
    EXPECT_EQ(test::DumpValue(dumps[1], "paused"), "0");
  }
  EXPECT_EQ(test::DumpValue(gl[1], "gl"), "1") << "Mesa draws the flow";
  EXPECT_EQ(test::DumpValue(flat[1], "gl"), "0") << "OpenGL ES switched off: the flat renderer";
  EXPECT_EQ(test::DumpValue(gl[2], "flow"), test::DumpValue(flat[2], "flow"));

  // Both shots show the playing album's picture as the centre cover, at the same place.
  const test::DecodedPng glShot = test::DecodePng(test::ReadFile(device.dir / "gl.png"));
  const test::DecodedPng flatShot = test::DecodePng(test::ReadFile(device.dir / "flat.png"));
  ASSERT_EQ(glShot.width, 480);
  ASSERT_EQ(flatShot.width, 480);
  const Box glBox = BoxOf(glShot, CoverColour(kPlayingAlbum));
  const Box flatBox = BoxOf(flatShot, CoverColour(kPlayingAlbum));
  ASSERT_FALSE(glBox.Empty());
  ASSERT_FALSE(flatBox.Empty());
  EXPECT_NEAR(glBox.left, flatBox.left, 8);
  EXPECT_NEAR(glBox.right, flatBox.right, 8);
  EXPECT_NEAR(glBox.top, flatBox.top, 8);
  EXPECT_NEAR(glBox.bottom, flatBox.bottom, 8);
  // The display is turned: the cover stands across the middle of the physical screen's long side.
  EXPECT_NEAR((glBox.top + glBox.bottom) / 2, 400, 6);
}

// Every album gets its "mivo1.tag" from the worker, and the centre and its neighbours are drawn
// from their pictures, not with the default cover.
TEST_F(AlbumFlowScenario, AlbumArtForTheFlowFillsInTheBackground) {
  const std::vector<std::string> dumps = TurnAndBack("art.png", false, false);
  ASSERT_EQ(dumps.size(), 4u);
  for (int album = 1; album <= kAlbums; ++album) {
    EXPECT_TRUE(std::filesystem::exists(Music() / AlbumName(album) / "mivo1.tag")) << album;
  }
  const test::DecodedPng shot = test::DecodePng(test::ReadFile(device.dir / "art.png"));
  for (int album : {kPlayingAlbum - 1, kPlayingAlbum, kPlayingAlbum + 1}) {
    EXPECT_FALSE(BoxOf(shot, CoverColour(album)).Empty()) << album;
  }
}

// The cover's card turn on Now Playing: with OpenGL ES the flow's renderer draws its frames (the log
// names the turn at its start and end), without it the flat turn does (not logged); either way the
// album's songs end up on the back of the cover.
TEST_F(AlbumFlowScenario, TheCoversCardTurnIsDrawnByOpenGlWhenItIsThere) {
  test::TurnDebugOn(device);
  for (bool withoutOpenGl : {false, true}) {
    std::filesystem::remove(device.ProgramFile("mivo.log"));
    const std::vector<std::string> dumps = Run("wait 300\ntap 240 460\nwait 500\ndump\nquit\n", withoutOpenGl);
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(test::DumpValue(dumps[0], "back"), "1") << dumps[0];
    const std::string log = test::AsciiFromUtf16(test::ReadFile(device.ProgramFile("mivo.log")));
    EXPECT_EQ(log.find("OGLAFFlipScreen End") != std::string::npos, !withoutOpenGl) << log;
  }
}

}  // namespace
}  // namespace mivo

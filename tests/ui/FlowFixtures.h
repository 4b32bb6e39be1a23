// The album flow's test fixtures: OpenGL ES calls recorded instead of drawn, a library whose albums
// have solid-coloured covers, and a recording flow host.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "library/AlbumArt.h"
#include "library/LibraryState.h"
#include "pixels/Display.h"
#include "pixels/Surface.h"
#include "platform/Clock.h"
#include "platform/Gles.h"
#include "ui/AlbumFlow.h"
#include "ui/AlbumFlowHost.h"
#include "ui/Layout.h"

namespace mivo::test {

using platform::GlFixed;
using platform::kGlOne;

// One recorded call; the defaulted equality compares the name and every argument in order, so
// whole expected sequences can be checked with a single EXPECT_EQ.
struct GlCall {
  std::string name;
  std::vector<int64_t> args;
  friend bool operator==(const GlCall&, const GlCall&) = default;
};

// Prints a call as name(a, b, …) so gtest failure messages show recorded sequences readably.
inline std::ostream& operator<<(std::ostream& out, const GlCall& call) {
  out << call.name << "(";
  for (size_t i = 0; i < call.args.size(); ++i) out << (i ? ", " : "") << call.args[i];
  return out << ")";
}

// Every call as its name and arguments. ReadPixels fills the frame with `readColour`.
class RecordingGles final : public platform::Gles {
 public:
  // Only a reference to the caller's vector is kept, so that vector must outlive this object;
  // every override appends through Add in the order the code under test calls it.
  explicit RecordingGles(std::vector<GlCall>& calls) : calls_(calls) {}

  void ClearColour(GlFixed r, GlFixed g, GlFixed b, GlFixed a) override { Add("ClearColour", {r, g, b, a}); }
  void ShadeModel(platform::GlShading s) override { Add("ShadeModel", {static_cast<int>(s)}); }
  void Enable(platform::GlCapability c) override { Add("Enable", {static_cast<int>(c)}); }
  void Disable(platform::GlCapability c) override { Add("Disable", {static_cast<int>(c)}); }
  void Viewport(int x, int y, int w, int h) override { Add("Viewport", {x, y, w, h}); }
  void MatrixMode(platform::GlMatrixMode m) override { Add("MatrixMode", {static_cast<int>(m)}); }
  void Frustum(GlFixed l, GlFixed r, GlFixed b, GlFixed t, GlFixed n, GlFixed f) override {
    Add("Frustum", {l, r, b, t, n, f});
  }
  // Returns givesNames, so a test can set it false to make texture name creation fail.
  bool GenTextures() override {
    Add("GenTextures", {});
    return givesNames;
  }
  void Clear() override { Add("Clear", {}); }
  void Flush() override { Add("Flush", {}); }
  void LoadIdentity() override { Add("LoadIdentity", {}); }
  void Rotate(GlFixed d, GlFixed x, GlFixed y, GlFixed z) override { Add("Rotate", {d, x, y, z}); }
  void Translate(GlFixed x, GlFixed y, GlFixed z) override { Add("Translate", {x, y, z}); }
  void Scale(GlFixed x, GlFixed y, GlFixed z) override { Add("Scale", {x, y, z}); }
  void PushMatrix() override { Add("PushMatrix", {}); }
  void PopMatrix() override { Add("PopMatrix", {}); }
  // Pointer arguments are not recorded, here and in DrawStrip, which keeps only its count:
  // recordings compare call shape and numbers, never vertex or index data.
  void EnableArrays(const int16_t*, const GlFixed*) override { Add("EnableArrays", {}); }
  void DisableArrays() override { Add("DisableArrays", {}); }
  void CullFace(platform::GlFace f) override { Add("CullFace", {static_cast<int>(f)}); }
  void Colour(GlFixed r, GlFixed g, GlFixed b, GlFixed a) override { Add("Colour", {r, g, b, a}); }
  void BlendSourceAlpha() override { Add("BlendSourceAlpha", {}); }
  void BindTexture(int name) override { Add("BindTexture", {name}); }
  void DrawStrip(const uint8_t*, int count) override { Add("DrawStrip", {count}); }
  void Finish() override { Add("Finish", {}); }
  // Returns swaps, so a test can make the buffer swap report failure.
  bool SwapBuffers() override {
    Add("SwapBuffers", {});
    return swaps;
  }
  // `into` must hold at least w * h pixels; every one of them is overwritten.
  void ReadPixels(int w, int h, uint16_t* into) override {
    Add("ReadPixels", {w, h});
    for (int i = 0; i < w * h; ++i) into[i] = readColour;
  }
  // Only the first pixel is recorded as a colour sample, so `pixels` must point at one or more
  // pixels.
  void UploadTexture(int name, const uint16_t* pixels, int w, int h) override {
    Add("UploadTexture", {name, w, h, pixels[0]});
  }

  // Public knobs a test sets before running the code under test.
  bool givesNames = true;
  bool swaps = true;
  uint16_t readColour = 0xF800;

 private:
  void Add(const char* name, std::vector<int64_t> args) { calls_.push_back({name, std::move(args)}); }
  std::vector<GlCall>& calls_;
};

// A cover's placement in a recorded frame: the Translate right before a turn about the vertical
// axis, and that turn's angle.
struct Placement {
  GlFixed x, y, z;
  GlFixed angle;
  friend bool operator==(const Placement&, const Placement&) = default;
};
inline std::ostream& operator<<(std::ostream& out, const Placement& p) {
  return out << "{" << p.x << ", " << p.y << ", " << p.z << ", " << p.angle << "}";
}

// Scans adjacent pairs; the bound i + 1 < size keeps b in range and gives no placements for an
// empty recording. Only a Translate directly followed by a Rotate about axis (0, kGlOne, 0)
// counts, e.g. Translate(1, 2, 3), Rotate(90, 0, kGlOne, 0) gives {1, 2, 3, 90}; rotations about
// other axes or with any call between are skipped.
inline std::vector<Placement> Placements(const std::vector<GlCall>& calls) {
  std::vector<Placement> placements;
  for (size_t i = 0; i + 1 < calls.size(); ++i) {
    const GlCall& a = calls[i];
    const GlCall& b = calls[i + 1];
    if (a.name == "Translate" && b.name == "Rotate" && b.args[1] == 0 && b.args[2] == kGlOne && b.args[3] == 0) {
      placements.push_back({static_cast<GlFixed>(a.args[0]), static_cast<GlFixed>(a.args[1]),
                            static_cast<GlFixed>(a.args[2]), static_cast<GlFixed>(b.args[0])});
    }
  }
  return placements;
}

// Counts calls whose name matches exactly.
inline size_t CountCalls(const std::vector<GlCall>& calls, const std::string& name) {
  size_t n = 0;
  for (const GlCall& call : calls) n += call.name == name ? 1 : 0;
  return n;
}

// A distinct RGB565 colour per album; record 0 (the default cover) is grey.
inline uint16_t AlbumColour(int album) {
  // The modulo wraps any non-negative index into the 11 colours, so album 11 repeats album 0's
  // grey.
  static constexpr uint16_t kColours[] = {0x8410, 0xF800, 0x07E0, 0x001F, 0xFFE0, 0xF81F, 0x07FF,
                                          0xFD20, 0x8000, 0x0400, 0x0010};
  return kColours[static_cast<size_t>(album) % (sizeof kColours / sizeof kColours[0])];
}

// Every pixel of the reshaped surface is set to `colour`.
inline Surface SolidSurface(int w, int h, uint16_t colour) {
  Surface surface;
  surface.Reshape(w, h, false);
  for (uint16_t& p : surface.pixels()) p = colour;
  return surface;
}

// `albums` albums whose art is in (artCached 2), each cover coverSize square in its own colour;
// record 0 holds the grey default cover.
inline LibraryState FlowLibrary(int albums, int coverSize, bool artIn = true) {
  // Folder i is "\Music\A" plus the letter u'a' + i, so album 1 gets "\Music\Ab" and album 2
  // "\Music\Ac". The table holds max(6, albums + 1) records so record i is album i: with 3 albums
  // there are 6, records 4 and 5 left empty. With artIn false each album keeps only its folder
  // path, no thumbnail or cached state, so the flow falls back on record 0.
  LibraryState library;
  for (int i = 1; i <= albums; ++i) library.AlbumFolders.push_back({u"\\Music\\A" + std::u16string(1, u'a' + i)});
  library.AlbumTable.resize(static_cast<size_t>(std::max(6, albums + 1)));
  library.AlbumTable[0].thumbnail = SolidSurface(coverSize, coverSize, AlbumColour(0));
  for (int i = 1; i <= albums; ++i) {
    Album& album = library.AlbumTable[static_cast<size_t>(i)];
    album.folderPath = library.AlbumFolders[static_cast<size_t>(i - 1)].text;
    if (!artIn) continue;
    album.thumbnail = SolidSurface(coverSize, coverSize, AlbumColour(i));
    album.artCached = kArtCachedNow;
  }
  return library;
}

// What the flow asked of its host, in order.
class RecordingFlowHost : public AlbumFlowHost {
 public:
  // The display and clock are held by reference and must outlive the host.
  explicit RecordingFlowHost(Display& display, platform::Clock& clock) : display_(display), clock_(clock) {}

  void CacheAlbumArtNow(int album) override { cached.push_back(album); }
  // Each overlay request is counted and stamped with the clock's tick count, so tests can check
  // when overlays were drawn.
  void DrawFlowOverlay() override {
    ++overlays;
    overlayTicks.push_back(clock_.TickCount());
    (void)display_;
  }
  // Timer, song-list and play requests all go into one `events` list, keeping their relative
  // order.
  void StopListTimer() override { events.push_back("stop timer"); }
  void StartListTimer() override { events.push_back("start timer"); }
  // Returns a copy of whatever `songs` the test put in beforehand.
  std::vector<AlbumSongRow> AlbumFlowSongs(int album) override {
    events.push_back("songs " + std::to_string(album));
    return songs;
  }
  void PlayAlbumFlowSong(int album, size_t row) override {
    events.push_back("play " + std::to_string(album) + " " + std::to_string(row));
  }
  void PlayOrPause() override { events.push_back("play or pause"); }

  // Public so tests read what the flow asked for.
  std::vector<int> cached;
  int overlays = 0;
  std::vector<uint32_t> overlayTicks;
  std::vector<std::string> events;
  std::vector<AlbumSongRow> songs;

 private:
  Display& display_;
  platform::Clock& clock_;
};

}  // namespace mivo::test

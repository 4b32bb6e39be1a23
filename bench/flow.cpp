// One album flow frame, seven covers with their reflections, on a 480 × 800 phone turned sideways and
// on an 800 × 480 one held upright: the flat renderer (goal: within 10 times a memcpy of the frame)
// and the OpenGL ES renderer on Mesa's software rasteriser (goal: under 16 ms, 60 frames a second),
// each beside a memcpy of the frame, and where the OpenGL frame's time goes (drawing calls,
// rasterising at glFinish, the read-back, clearing for the next frame). Also one cover's texture
// upload (goal: under 1 ms).
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "PeerRatio.h"
#include "library/AlbumArt.h"
#include "platform/Clock.h"
#include "platform/MesaGles.h"
#include "ui/AlbumFlow.h"

namespace {

using namespace mivo;
using platform::GlFixed;
using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Mesa's context with the time of the calls that do the work added up.
class TimedGles final : public platform::Gles {
 public:
  explicit TimedGles(std::unique_ptr<platform::Gles> gl) : gl_(std::move(gl)) {}

  double calls = 0, rasterise = 0, readBack = 0, clear = 0, upload = 0;
  void Reset() { calls = rasterise = readBack = clear = upload = 0; }

  void ClearColour(GlFixed r, GlFixed g, GlFixed b, GlFixed a) override { gl_->ClearColour(r, g, b, a); }
  void ShadeModel(platform::GlShading s) override { gl_->ShadeModel(s); }
  void Enable(platform::GlCapability c) override { Timed(calls, [&] { gl_->Enable(c); }); }
  void Disable(platform::GlCapability c) override { Timed(calls, [&] { gl_->Disable(c); }); }
  void Viewport(int x, int y, int w, int h) override { gl_->Viewport(x, y, w, h); }
  void MatrixMode(platform::GlMatrixMode m) override { gl_->MatrixMode(m); }
  void Frustum(GlFixed l, GlFixed r, GlFixed b, GlFixed t, GlFixed n, GlFixed f) override {
    gl_->Frustum(l, r, b, t, n, f);
  }
  bool GenTextures() override { return gl_->GenTextures(); }
  void Clear() override { Timed(clear, [&] { gl_->Clear(); }); }
  void Flush() override { gl_->Flush(); }
  void LoadIdentity() override { Timed(calls, [&] { gl_->LoadIdentity(); }); }
  void Rotate(GlFixed d, GlFixed x, GlFixed y, GlFixed z) override { Timed(calls, [&] { gl_->Rotate(d, x, y, z); }); }
  void Translate(GlFixed x, GlFixed y, GlFixed z) override { Timed(calls, [&] { gl_->Translate(x, y, z); }); }
  void Scale(GlFixed x, GlFixed y, GlFixed z) override { Timed(calls, [&] { gl_->Scale(x, y, z); }); }
  void PushMatrix() override { Timed(calls, [&] { gl_->PushMatrix(); }); }
  void PopMatrix() override { Timed(calls, [&] { gl_->PopMatrix(); }); }
  void EnableArrays(const int16_t* v, const GlFixed* t) override { Timed(calls, [&] { gl_->EnableArrays(v, t); }); }
  void DisableArrays() override { Timed(calls, [&] { gl_->DisableArrays(); }); }
  void CullFace(platform::GlFace f) override { Timed(calls, [&] { gl_->CullFace(f); }); }
  void Colour(GlFixed r, GlFixed g, GlFixed b, GlFixed a) override { Timed(calls, [&] { gl_->Colour(r, g, b, a); }); }
  void BlendSourceAlpha() override { Timed(calls, [&] { gl_->BlendSourceAlpha(); }); }
  void BindTexture(int name) override { Timed(calls, [&] { gl_->BindTexture(name); }); }
  void DrawStrip(const uint8_t* indices, int count) override { Timed(calls, [&] { gl_->DrawStrip(indices, count); }); }
  void Finish() override { Timed(rasterise, [&] { gl_->Finish(); }); }
  bool SwapBuffers() override { return gl_->SwapBuffers(); }
  void ReadPixels(int w, int h, uint16_t* into) override { Timed(readBack, [&] { gl_->ReadPixels(w, h, into); }); }
  void UploadTexture(int name, const uint16_t* pixels, int w, int h) override {
    // Mesa takes the pixels at once but may defer the work: the upload is timed to its completion.
    Timed(upload, [&] {
      gl_->UploadTexture(name, pixels, w, h);
      gl_->Finish();
    });
  }

 private:
  template <class Work>
  static void Timed(double& total, Work work) {
    const Clock::time_point start = Clock::now();
    work();
    total += Since(start);
  }
  std::unique_ptr<platform::Gles> gl_;
};

class NoFlowHost final : public AlbumFlowHost {
 public:
  void CacheAlbumArtNow(int) override {}
  void DrawFlowOverlay() override {}
  void StopListTimer() override {}
  void StartListTimer() override {}
  std::vector<AlbumSongRow> AlbumFlowSongs(int) override { return {}; }
  void PlayAlbumFlowSong(int, size_t) override {}
  void PlayOrPause() override {}
};

// A cover with detail in it (a gradient and a pattern), so that no renderer gets an easy picture.
Surface CoverPicture(int side, int album) {
  Surface surface;
  surface.Reshape(side, side, false);
  for (int y = 0; y < side; ++y) {
    uint16_t* row = surface.pixels().data() + static_cast<size_t>(y) * static_cast<size_t>(side);
    for (int x = 0; x < side; ++x) row[x] = static_cast<uint16_t>((x * 31 / side) << 11 | ((x ^ y) & 63) << 5 | album);
  }
  return surface;
}

// Nine albums with their art in, the centre at album 5: every slot of the row holds a cover.
LibraryState Library(int coverSize) {
  LibraryState library;
  constexpr int kAlbums = 9;
  library.AlbumTable.resize(kAlbums + 1);
  library.AlbumTable[0].thumbnail = CoverPicture(coverSize, 0);
  for (int i = 1; i <= kAlbums; ++i) {
    library.AlbumFolders.push_back({u"\\Music\\A" + std::u16string(1, static_cast<char16_t>(u'a' + i))});
    Album& album = library.AlbumTable[static_cast<size_t>(i)];
    album.folderPath = library.AlbumFolders.back().text;
    album.thumbnail = CoverPicture(coverSize, i);
    album.artCached = kArtCachedNow;
  }
  return library;
}

// One phone: its display, its layout with or without OpenGL ES, its albums and its row.
struct Phone {
  Phone(int width, int height, int rotation, std::unique_ptr<platform::Gles> context) {
    display.SetUpBackBuffer(width, height, kRgb565);
    display.SetRotation(rotation);
    layout = ComputeLayout(1, display.logicalWidth(), display.logicalHeight(), context != nullptr);
    library = Library(layout.flowCover);
    copy.resize(display.pixelCount());
    if (context) {
      auto timed = std::make_unique<TimedGles>(std::move(context));
      timing = timed.get();
      gl.InitGL(std::move(timed), width, height, kRgb565);
    }
    AlbumFlowContext context0 = Context();
    EnterAlbumFlow(state, context0, 5);
    Frame();  // the first frame uploads or warps the covers; the frames measured reuse them
  }
  AlbumFlowContext Context() { return {display, library, layout, gl, clock, host}; }
  void Frame() {
    AlbumFlowContext context = Context();
    RenderFlow(state, context, 0);
  }
  void CopyFrame() {
    std::memcpy(copy.data(), display.backBuffer().data(), display.byteSize());
    asm volatile("" : : "r"(copy.data()) : "memory");
  }

  platform::ManualClock clock;
  Display display;
  Layout layout;
  LibraryState library;
  AlbumFlowGl gl;
  TimedGles* timing = nullptr;
  NoFlowHost host;
  AlbumFlowState state;
  std::vector<uint16_t> copy;
};

struct Screen {
  const char* name;
  int width, height, rotation;
};
constexpr Screen kScreens[] = {{"480x800 turned sideways", 480, 800, kRotation90},
                               {"800x480 upright", 800, 480, kRotation0}};

void FlatFrame(const Screen& screen) {
  Phone phone(screen.width, screen.height, screen.rotation, nullptr);
  std::printf("flat, %s:\n  ", screen.name);
  bench::PrintFastestPeerRatio(
      "flow frame", [&] { phone.Frame(); }, "memcpy of the frame", [&] { phone.CopyFrame(); }, 10.0);
}

constexpr int kGlFrames = 31;

void OpenGlFrame(const Screen& screen) {
  std::string error;
  std::unique_ptr<platform::Gles> context = platform::OpenMesaGles(screen.width, screen.height, error);
  if (!context) {
    std::printf("OpenGL ES, %s: not available (%s)\n", screen.name, error.c_str());
    return;
  }
  Phone phone(screen.width, screen.height, screen.rotation, std::move(context));
  std::printf("OpenGL ES, %s:\n  ", screen.name);
  bench::PrintFastestPeerRatio(
      "flow frame", [&] { phone.Frame(); }, "memcpy of the frame", [&] { phone.CopyFrame(); }, 0, kGlFrames);
  const double fastest = bench::FastestMilliseconds([&] { phone.Frame(); }, kGlFrames);
  std::printf("  fastest frame %.2f ms (goal 16 ms%s)\n", fastest, fastest <= 16 ? "" : ", missed");
  TimedGles& t = *phone.timing;
  t.Reset();
  double total = 0;
  for (int i = 0; i < kGlFrames; ++i) {
    const Clock::time_point start = Clock::now();
    phone.Frame();
    total += Since(start);
  }
  const double n = kGlFrames;
  std::printf("  mean frame %.2f ms: drawing calls %.2f, rasterising (glFinish) %.2f, read-back (glReadPixels) %.2f, "
              "clear %.2f, the rest %.2f\n",
              total / n, t.calls / n, t.rasterise / n, t.readBack / n, t.clear / n,
              (total - t.calls - t.rasterise - t.readBack - t.clear) / n);
  // A cover new to the row: its texture goes up.
  const Surface& cover = phone.library.AlbumTable[1].thumbnail;
  t.Reset();
  for (int i = 0; i < kGlFrames; ++i) phone.gl.UploadTexture(cover, 0, 0, 0, 1, 1);
  const double upload = t.upload / n;
  std::printf("  cover upload %dx%d: %.3f ms (goal 1 ms%s)\n", cover.width(), cover.height(), upload,
              upload <= 1 ? "" : ", missed");
}

}  // namespace

int main() {
  for (const Screen& screen : kScreens) FlatFrame(screen);
  for (const Screen& screen : kScreens) OpenGlFrame(screen);
  return 0;
}

// The list screens' costs: the frames of a gliding 480 × 800 list (draw and present; a whole glide
// from a fling to rest) beside as many memcpy of the frame, goal within 8×; Rebuild of the Songs list
// with 100,000 songs (rows added from the library's song paths, rebuilt and the visible rows
// rendered), goal under 20 ms; one newly visible row, goal under 0.1 ms; and the
// wake-ups of a still, paused player over 10 s against the redraw timer running all the time
// (goal: at most the clock's one a second).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "HeadlessDevice.h"
#include "PeerRatio.h"
#include "app/AppState.h"
#include "app/MainWindowProcedure.h"
#include "app/Subsystems.h"
#include "library/PathHelpers.h"
#include "pixels/Blit.h"
#include "platform/Device.h"
#include "platform/TextRenderer.h"
#include "ui/ListView.h"

namespace {

using namespace mivo;

constexpr int kWidth = 480, kHeight = 800;

struct ListFrame {
  ListFrame() {
    display.SetUpBackBuffer(kWidth, kHeight, kRgb565);
    display.SetPresenter([this](const Display& d) {
      std::memcpy(screen.data(), d.backBuffer().data(), d.byteSize());
      return true;
    });
    screen.resize(display.pixelCount());
    strip.Reshape(1, 80, false);
    for (int y = 0; y < 80; ++y) strip.Row(y)[0] = static_cast<uint16_t>(0x2104 * (y / 20 + 1));
  }
  // The rows as the Songs screen adds them: each song's path, shown by its file name.
  void Fill(int rows) {
    if (songs.size() != static_cast<size_t>(rows)) songs = LibrarySongs(rows);
    list.Clear();
    list.Setup(112, kWidth, 60, 12, 12, 108, 0xC618, 0x5398);
    ListLook look;
    look.rowFont = {28, 500};
    look.secondFont = {26, 400};
    list.SetFonts(look);
    list.SetViewport(0, 112, kWidth, 720);
    list.SetIndicator(470, 478, 0x5398);
    size_t characters = 0;
    for (const std::u16string& song : songs) characters += song.size();
    list.ReserveRows(songs.size(), characters);
    for (const std::u16string& song : songs) list.AddRow(song, FileNameOf(song));
    list.Rebuild(false);
  }
  void Frame() {
    display.Clear(255);
    list.Draw(display, drawing);
    StretchColumn(display, strip, 0, 32, kWidth, 80, SRCCOPY, kOpaque);
    StretchColumn(display, strip, 0, 720, kWidth, 80, SRCCOPY, kOpaque);
    display.Present();
  }

  // A library's song paths, ten songs to an album folder.
  static std::vector<std::u16string> LibrarySongs(int count) {
    std::vector<std::u16string> paths;
    paths.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      std::string path = "\\Storage Card\\My Music\\Album number " + std::to_string(i / 10) + "\\" +
                         std::to_string(i % 10 + 1) + " Song number " + std::to_string(i) + " of the long list.mp3";
      paths.emplace_back(path.begin(), path.end());
    }
    return paths;
  }

  std::vector<std::u16string> songs;
  Display display;
  std::vector<uint16_t> screen;
  Surface strip;
  platform::TextRenderer renderer;
  TextDrawing drawing{renderer, kRgb565};
  ListView list;
};

// Starts a fling: the glide then runs for many ticks.
void Fling(ListView& list) {
  list.TouchDown(200, 700, 0);
  for (int y = 620; y >= 140; y -= 80) list.TouchMove(200, y, 80, 10);
  std::u16string key;
  list.TouchUp(200, 140, 500, false, key);
}

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void BM_GlidingListFrame(benchmark::State& state) {
  ListFrame frame;
  frame.Fill(2000);
  frame.Frame();
  for (auto _ : state) {
    if (!frame.list.Moving()) Fling(frame.list);
    frame.list.Tick();
    frame.Frame();
  }
}
BENCHMARK(BM_GlidingListFrame);

// Wake-ups of the main window over 10 s of a paused player on the Songs list.
int WakeUps(bool redrawTimerAlwaysOn) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("mivo-bench-wake-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "device" / "fs" / "My Documents" / "My Music" / "A");
  std::unique_ptr<platform::Device> device = bench::HeadlessDevice(dir);
  if (!device) return -1;
  int timers = 0;
  {
    AppState app(*device);
    struct Always : Subsystems {
      using Subsystems::Subsystems;
      bool always = false;
      bool ScreenMoving() override { return always || Subsystems::ScreenMoving(); }
    } hooks(app);
    hooks.always = redrawTimerAlwaysOn;
    platform::WindowSystem& windows = device->Windows();
    const platform::WindowHandle main = windows.CreateWindow(
        u"Mivo", u"Mivo", platform::WS_DISABLED,
        [&](platform::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
          if (message == platform::WM_TIMER) ++timers;
          return MainWindowProcedure(app, hooks, window, message, wParam, lParam);
        });
    windows.RunFor(3000);  // start-up and the first frames settle
    timers = 0;
    windows.RunFor(10000);
    windows.SendMessage(main, platform::WM_CLOSE, 0, 0);
  }
  std::filesystem::remove_all(dir);
  return timers;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();

  ListFrame frame;
  frame.Fill(2000);
  frame.Frame();
  std::vector<uint16_t> from(kWidth * kHeight, 7), to(from.size());
  // Each run is one whole glide of the same fling from the top of the list until it rests: its fast
  // start renders rows into view every frame, its slow end few. The machine is shared, so each side
  // counts its fastest run.
  int glideFrames = 0;
  bench::PrintFastestPeerRatio(
      "a whole glide (draw + present)",
      [&] {
        frame.list.ScrollTo(0);
        Fling(frame.list);
        glideFrames = 0;
        while (frame.list.Moving()) {
          frame.list.Tick();
          frame.Frame();
          ++glideFrames;
        }
      },
      "as many memcpy of the frame",
      [&] {
        for (int i = 0; i < glideFrames; ++i) {
          std::memcpy(to.data(), from.data(), from.size() * 2);
          benchmark::ClobberMemory();
        }
      },
      8.0);
  std::printf("(%d frames per glide)\n", glideFrames);

  ListFrame songs;
  const double rebuild = bench::MedianMilliseconds([&] {
    songs.Fill(100000);
    songs.Frame();
  });
  std::printf("Rebuild of the Songs list with 100,000 songs and its first frame: %.2f ms (goal < 20 ms)\n", rebuild);

  // One row comes into view per frame when the list moves by a row's height.
  ListFrame rows;
  rows.Fill(100000);
  rows.Frame();
  const uint64_t before = rows.list.renderedRows();
  const auto start = std::chrono::steady_clock::now();
  const auto render = [&] {
    for (int i = 0; i < 200; ++i) {
      rows.list.TouchDown(200, 600, 0);
      rows.list.TouchMove(200, 540, 60, 16);
      rows.list.Draw(rows.display, rows.drawing);
      std::u16string key;
      rows.list.TouchUp(200, 540, 1000, true, key);
    }
  };
  render();
  const double withRows = Ms(std::chrono::steady_clock::now() - start);
  const uint64_t rendered = rows.list.renderedRows() - before;
  const auto still = std::chrono::steady_clock::now();
  for (int i = 0; i < 200; ++i) rows.list.Draw(rows.display, rows.drawing);
  const double drawsOnly = Ms(std::chrono::steady_clock::now() - still);
  std::printf("one newly visible row: %.3f ms (%llu rows rendered; goal < 0.1 ms)\n",
              (withRows - drawsOnly) / static_cast<double>(rendered), static_cast<unsigned long long>(rendered));

  const int ours = WakeUps(false);
  const int always = WakeUps(true);
  std::printf("wake-ups in 10 s paused on a still list: %d (goal <= 10), with the redraw timer always on: %d, ratio %.2f\n",
              ours, always, always > 0 ? static_cast<double>(ours) / always : 0.0);
  return 0;
}

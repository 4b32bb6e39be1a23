// One Now Playing frame at 480 × 800 with every layer shown (status bar, song bar with a scrolling
// title and the control row, the information overlay, the cover and its mirror image) composed and
// presented, beside a memcpy of the frame in the same run; goal within 6×.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "HeadlessDevice.h"
#include "PeerRatio.h"
#include "app/AppState.h"
#include "app/MainWindowProcedure.h"
#include "app/Subsystems.h"
#include "platform/Device.h"

namespace {

using namespace mivo;

constexpr int kWidth = 480, kHeight = 800;

// A PCM file of 8-bit mono samples at 1 Hz: `seconds` bytes of sound.
std::string QuietWav(uint32_t seconds) {
  auto le32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto le16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  const std::string format = le16(1) + le16(1) + le32(1) + le32(1) + le16(1) + le16(8);
  return "RIFF" + le32(4 + 8 + 16 + 8 + seconds) + "WAVE" + "fmt " + le32(16) + format + "data" + le32(seconds) +
         std::string(seconds, '\x80');
}

// The program on a headless simulated device, playing a song whose title is far wider than the
// song bar, on Now Playing with the overlay shown.
class PlayingProgram {
 public:
  PlayingProgram() : dir_(std::filesystem::temp_directory_path() / ("mivo-bench-np-" + std::to_string(::getpid()))) {
    const std::filesystem::path music = dir_ / "device" / "fs" / "My Documents" / "My Music" / "Album";
    std::filesystem::create_directories(music);
    for (const char* name : {"A title far too long for the song bar, so that it scrolls.wav", "Second.wav"}) {
      std::FILE* file = std::fopen((music / name).c_str(), "wb");
      const std::string wav = QuietWav(200);
      std::fwrite(wav.data(), 1, wav.size(), file);
      std::fclose(file);
    }
    device_ = bench::HeadlessDevice(dir_);
    if (!device_) return;
    app_ = std::make_unique<AppState>(*device_);
    hooks_ = std::make_unique<Subsystems>(*app_);
    platform::WindowSystem& windows = device_->Windows();
    main_ = windows.CreateWindow(u"Mivo", u"Mivo", platform::WS_DISABLED,
                                 [this](platform::WindowHandle window, uint32_t message, uintptr_t wParam,
                                        intptr_t lParam) {
                                   return MainWindowProcedure(*app_, *hooks_, window, message, wParam, lParam);
                                 });
    windows.RunFor(3000);
    Tap(200, 198);  // the first song, under the Songs list's shuffle row
    app_->screen.infoOverlayShown = true;
    windows.RunFor(2000);  // every layer faded in, the title past its pause
  }
  ~PlayingProgram() {
    if (device_) device_->Windows().SendMessage(main_, platform::WM_CLOSE, 0, 0);
    hooks_.reset();
    app_.reset();
    device_.reset();
    std::filesystem::remove_all(dir_);
  }
  bool ready() const {
    return app_ && app_->screen.screen == ScreenState::NowPlaying && app_->presentation.display.pixelCount() != 0;
  }
  void Frame() {
    hooks_->ScreenParts().nowPlaying().Draw(0);
    app_->presentation.display.Present();
  }

 private:
  void Tap(int x, int y) {
    platform::WindowSystem& windows = device_->Windows();
    windows.PostMessage(main_, platform::WM_LBUTTONDOWN, 1, platform::MakePointParam(x, y));
    windows.RunFor(150);
    windows.PostMessage(main_, platform::WM_LBUTTONUP, 0, platform::MakePointParam(x, y));
    windows.RunFor(500);
  }

  std::filesystem::path dir_;
  std::unique_ptr<platform::Device> device_;
  std::unique_ptr<AppState> app_;
  std::unique_ptr<Subsystems> hooks_;
  platform::WindowHandle main_{};
};

void BM_NowPlayingFrame(benchmark::State& state) {
  PlayingProgram program;
  if (!program.ready()) {
    state.SkipWithError("the program did not reach Now Playing");
    return;
  }
  for (auto _ : state) program.Frame();
}
BENCHMARK(BM_NowPlayingFrame);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();

  PlayingProgram program;
  if (!program.ready()) {
    std::printf("the program did not reach Now Playing\n");
    return 1;
  }
  std::vector<uint16_t> from(kWidth * kHeight, 7), to(from.size());
  bench::PrintPeerRatio(
      "Now Playing frame, every layer shown, title scrolling (draw + present)",
      [&] {
        for (int i = 0; i < 20; ++i) program.Frame();
      },
      "memcpy of the frame",
      [&] {
        for (int i = 0; i < 20; ++i) {
          std::memcpy(to.data(), from.data(), from.size() * 2);
          benchmark::ClobberMemory();
        }
      });
  std::printf("goal: ratio within 6\n");
  return 0;
}

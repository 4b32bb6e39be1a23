// Presenting a composed 480 × 800 frame in headless mode (the screen kept in memory), beside memcpy of
// the same bytes: a present is meant to be one copy of the back buffer, no conversion per pixel.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "PeerRatio.h"
#include "platform/DeviceProperties.h"
#include "ui/ScreenOutput.h"

namespace {

using namespace mivo;

constexpr int kRepeats = 50;  // presents per timed run of the ratio line

struct HeadlessScreen {
  HeadlessScreen() : backEnds(true), output(display, backEnds, platform::DeviceProperties{}) {
    int mode = 2;
    if (output.SetUpDisplay(mode) != 1) std::abort();
    for (size_t i = 0; i < display.pixelCount(); ++i) display.backBuffer()[i] = static_cast<uint16_t>(i * 2654435761u);
  }
  Display display;
  platform::SystemBackEnds backEnds;
  ScreenOutput output;
};

HeadlessScreen& Screen() {
  static HeadlessScreen screen;
  return screen;
}

void BM_PresentHeadless(benchmark::State& state) {
  HeadlessScreen& screen = Screen();
  for (auto _ : state) benchmark::DoNotOptimize(screen.output.Present());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(screen.display.byteSize()));
}
BENCHMARK(BM_PresentHeadless);

void BM_MemcpyFrame(benchmark::State& state) {
  const std::vector<uint16_t> from(480 * 800, 7);
  std::vector<uint16_t> to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * 2);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(from.size() * 2));
}
BENCHMARK(BM_MemcpyFrame);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  std::vector<uint16_t> from(480 * 800, 7), to(from.size());
  bench::PrintPeerRatio(
      "present", [] { for (int i = 0; i < kRepeats; ++i) Screen().output.Present(); }, "memcpy",
      [&] {
        for (int i = 0; i < kRepeats; ++i) {
          std::memcpy(to.data(), from.data(), from.size() * 2);
          benchmark::ClobberMemory();
        }
      });
  benchmark::Shutdown();
  return 0;
}

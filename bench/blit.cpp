// Composing a 480 × 800 screen: full-screen copies, blends and keyed draws, the same on a screen
// turned a quarter, and the flat album flow's warp of a 200 × 200 cover, each beside memcpy of the
// same bytes. Goals: a copy within 1.2 times memcpy, blends within 4 times, a turned screen within
// 2 times the upright one.
#include "pixels/Blit.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "pixels/Warp.h"

namespace {

using namespace mivo;

constexpr int kScreenWidth = 480, kScreenHeight = 800;

Surface RandomPicture(int w, int h, bool coverage, uint32_t seed) {
  std::mt19937 random(seed);
  Surface surface;
  surface.Reshape(w, h, coverage);
  for (auto& p : surface.pixels()) p = static_cast<uint16_t>(random());
  // Like a skin picture: opaque inside, transparent around it, soft at the edges.
  for (int y = 0; coverage && y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int edge = std::min({x, y, w - 1 - x, h - 1 - y});
      surface.CoverageRow(y)[x] = static_cast<uint8_t>(edge < 20 ? 0 : std::min(32, (edge - 20) * 4));
    }
  }
  return surface;
}

struct Screen {
  explicit Screen(int rotation) {
    display.SetUpBackBuffer(kScreenWidth, kScreenHeight, kRgb565);
    display.SetRotation(rotation);
    picture = RandomPicture(display.logicalWidth(), display.logicalHeight(), false, 1);
    covered = RandomPicture(display.logicalWidth(), display.logicalHeight(), true, 2);
  }
  Display display;
  Surface picture;
  Surface covered;
};

Screen& Upright() {
  static Screen screen(kRotation0);
  return screen;
}
Screen& Turned() {
  static Screen screen(kRotation90);
  return screen;
}

struct Draw {
  const char* name;
  uint32_t mode;
  int alpha;
  bool coverage;
};
constexpr Draw kDraws[] = {
    {"SRCCOPY", SRCCOPY, 32, false},
    {"BLIT_BLEND alpha 16", BLIT_BLEND, 16, false},
    {"BLIT_KEY", BLIT_KEY, 32, false},
    {"BLIT_COVERKEY with coverage", BLIT_COVERKEY, 32, true},
};

void DrawOnce(Screen& screen, const Draw& draw) {
  Blit(screen.display, draw.coverage ? screen.covered : screen.picture, 0, 0, 0, 0, 0, 0, draw.mode, draw.alpha);
  benchmark::DoNotOptimize(screen.display.backBuffer().data());
}

std::vector<uint16_t>& CopyTarget() {
  static std::vector<uint16_t> target(static_cast<size_t>(kScreenWidth) * kScreenHeight);
  return target;
}

void MemcpyBytes(size_t bytes) {
  std::memcpy(CopyTarget().data(), Upright().picture.pixels().data(), bytes);
  benchmark::DoNotOptimize(CopyTarget().data());
}

// A cover turned two steps to the left, as the flat album flow turns its side covers.
struct CoverWarp {
  CoverWarp() : cover(RandomPicture(200, 200, false, 3)) { WarpOnce(); }
  void WarpOnce() {
    Warp(kRgb565, warped, cover, 0, 12, 140, 0, 0, 176, 140, 188, 0x10, true);
    benchmark::DoNotOptimize(warped.pixels().data());
  }
  size_t Bytes() const { return warped.pixels().size_bytes(); }
  Surface cover;
  Surface warped;
};

CoverWarp& Cover() {
  static CoverWarp warp;
  return warp;
}

// Each is run several times and judged by its fastest run: on a shared machine the slower runs
// measure the neighbours.
constexpr int kRepetitions = 7;

double Fastest(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }

template <class Work>
void Register(const std::string& name, Work work) {
  benchmark::RegisterBenchmark(name.c_str(),
                               [work](benchmark::State& state) {
                                 for (auto _ : state) work();
                               })
      ->Repetitions(kRepetitions)
      ->ReportAggregatesOnly(true)
      ->ComputeStatistics("min", Fastest);
}

void RegisterBenchmarks() {
  const size_t screenBytes = Upright().display.byteSize();
  Register("memcpy 480x800", [screenBytes] { MemcpyBytes(screenBytes); });
  for (const Draw& draw : kDraws) {
    Register(draw.name, [&draw] { DrawOnce(Upright(), draw); });
    Register(std::string(draw.name) + ", rotation 1", [&draw] { DrawOnce(Turned(), draw); });
  }
  Register("Warp 200x200 cover with reflection", [] { Cover().WarpOnce(); });
  Register("memcpy of the warp's bytes", [] { MemcpyBytes(Cover().Bytes()); });
}

// Keeps the fastest processor time of every benchmark so the ratios can be printed after the table.
// Processor time rather than wall time, because the machines this runs on are often shared.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_None) {}

  // Shows only the fastest of the repetitions.
  void ReportRuns(const std::vector<Run>& runs) override {
    std::vector<Run> fastest;
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "min") continue;
      cpuTimes_[run.run_name.function_name] = run.GetAdjustedCPUTime();
      fastest.push_back(run);
    }
    ConsoleReporter::ReportRuns(fastest);
  }

  // A goal of 0 means none.
  void PrintRatio(const std::string& ours, const std::string& peer, double goal = 0) const {
    const auto a = cpuTimes_.find(ours), b = cpuTimes_.find(peer);
    if (a == cpuTimes_.end() || b == cpuTimes_.end()) return;
    const double ratio = a->second / b->second;
    std::printf("%-40s %7.1f us  vs %-28s %7.1f us  ratio %5.2f", ours.c_str(), a->second / 1000, peer.c_str(),
                b->second / 1000, ratio);
    if (goal > 0) std::printf("  (goal %.1f%s)", goal, ratio <= goal ? "" : ", missed");
    std::printf("\n");
  }

 private:
  std::map<std::string, double> cpuTimes_;
};

void PrintRatios(const RatioReporter& reporter) {
  std::printf("\nProcessor time ratios:\n");
  for (const Draw& draw : kDraws) {
    const std::string upright = draw.name, turned = upright + ", rotation 1";
    reporter.PrintRatio(upright, "memcpy 480x800", draw.mode == SRCCOPY ? 1.2 : 4.0);
    reporter.PrintRatio(turned, "memcpy 480x800");
    reporter.PrintRatio(turned, upright, 2.0);
  }
  reporter.PrintRatio("Warp 200x200 cover with reflection", "memcpy of the warp's bytes");
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RegisterBenchmarks();
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintRatios(reporter);
  benchmark::Shutdown();
  return 0;
}

// One list row's text rendered as the lists render it when a row scrolls into view: the list font of
// a 480-wide screen, DT_WORD_ELLIPSIS, the text width and the row height (goal: under 0.3 ms median).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string_view>

#include "PeerRatio.h"
#include "ui/Text.h"

namespace {

using namespace mivo;

constexpr int kLayoutShift = 1;
constexpr int kTextWidth = 480 - (6 << kLayoutShift) - (20 << kLayoutShift);
constexpr int kRowHeight = 30 << kLayoutShift;

constexpr std::u16string_view kRows[] = {
    u"Bohemian Rhapsody",
    u"A Rather Long Song Title That Will Not Fit On One Row Of The List",
    u"Träumerei — Kinderszenen, Op. 15",
    u"夜に駆ける",
};

struct RowRenderer {
  platform::TextRenderer renderer;
  TextDrawing drawing{renderer, kRgb565};
  Font listFont = MakeProgramFonts(kLayoutShift).listFont;
  Surface surface;
  size_t next = 0;

  void RenderOneRow() {
    const std::u16string_view text = kRows[next++ % std::size(kRows)];
    RenderTextWithFont(drawing, surface, listFont, 0x000A0A0A, text, DT_WORD_ELLIPSIS, kTextWidth, kRowHeight, 0,
                       0x00FFFFFF, false, 0);
    benchmark::DoNotOptimize(surface.pixels().data());
  }
};

void BM_RenderListRowText(benchmark::State& state) {
  RowRenderer rows;
  for (auto _ : state) rows.RenderOneRow();
}
BENCHMARK(BM_RenderListRowText)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  RowRenderer rows;
  const double median = mivo::bench::MedianMilliseconds([&] { rows.RenderOneRow(); }, 401);
  std::printf("median: one list-row text %.3f ms (goal under 0.3 ms)\n", median);
  benchmark::Shutdown();
  return 0;
}

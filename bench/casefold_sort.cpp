// Sorts 100,000 song paths without regard to case, as the library lists are sorted, and compares
// the case-folding comparison with the C library's wcscasecmp on the same names.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <clocale>
#include <cwchar>
#include <random>
#include <string>
#include <vector>

#include "PeerRatio.h"
#include "platform/CaseFold.h"

namespace {

std::vector<std::u16string> MakeNames() {
  // A fixed seed gives both sorts the same names on every run.
  std::mt19937 random(42);
  // Holds upper- and lower-case pairs, including accented letters outside ASCII, so folding has
  // real work to do in both comparisons.
  const std::u16string letters = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ\u00E9\u00C9\u00F6\u00D6 -";
  std::vector<std::u16string> names;
  for (int i = 0; i < 100000; ++i) {
    std::u16string name = u"\\Storage Card\\Music\\";
    // Each name gets 10 to 39 random characters after the folder prefix.
    const size_t length = 10 + random() % 30;
    for (size_t j = 0; j < length; ++j) name += letters[random() % letters.size()];
    names.push_back(name + u".mp3");
  }
  return names;
}

// Copies each UTF-16 unit into one wchar_t. All the letters above are single units, so the wide
// names spell the same characters.
std::vector<std::wstring> Widen(const std::vector<std::u16string>& names) {
  std::vector<std::wstring> wide;
  for (const auto& name : names) wide.emplace_back(name.begin(), name.end());
  return wide;
}

// Both name sets are built during static initialisation, before main sets the locale or any
// benchmark runs.
const std::vector<std::u16string> kNames = MakeNames();
const std::vector<std::wstring> kWideNames = Widen(kNames);

void SortCaseFolded() {
  // Each sort works on a fresh copy, so every run starts from the same unsorted order. The copy's
  // cost falls on both sides alike.
  auto names = kNames;
  std::sort(names.begin(), names.end(),
            [](const auto& a, const auto& b) { return mivo::platform::text::CompareNoCase(a, b) < 0; });
  benchmark::DoNotOptimize(names.data());
}

void SortWcscasecmp() {
  auto names = kWideNames;
  std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return ::wcscasecmp(a.c_str(), b.c_str()) < 0; });
  benchmark::DoNotOptimize(names.data());
}

void BM_SortCompareNoCase(benchmark::State& state) {
  for (auto _ : state) SortCaseFolded();
}
BENCHMARK(BM_SortCompareNoCase)->Unit(benchmark::kMillisecond);

void BM_SortWcscasecmp(benchmark::State& state) {
  for (auto _ : state) SortWcscasecmp();
}
BENCHMARK(BM_SortWcscasecmp)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Must run before any benchmark, since wcscasecmp folds according to the current locale.
  std::setlocale(LC_ALL, "C.UTF-8");  // so that wcscasecmp folds beyond ASCII too
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  // Times both sorts again outside the benchmark loop and prints the median of each and their
  // ratio after the table.
  mivo::bench::PrintPeerRatio("CompareNoCase sort", SortCaseFolded, "wcscasecmp sort", SortWcscasecmp);
  benchmark::Shutdown();
  return 0;
}

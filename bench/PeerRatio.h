// Benchmarks with a peer print, after Google Benchmark's table, the ratio of the median times of
// our work and the peer's on the same input, measured in the same run.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace mivo::bench {

template <class Work>
double MedianMilliseconds(Work work, int runs = 11) {
  std::vector<double> times;
  for (int run = 0; run < runs; ++run) {
    const auto start = std::chrono::steady_clock::now();
    work();
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
  return times[times.size() / 2];
}

template <class Ours, class Peer>
void PrintPeerRatio(const char* oursName, Ours ours, const char* peerName, Peer peer) {
  const double oursMs = MedianMilliseconds(ours);
  const double peerMs = MedianMilliseconds(peer);
  std::printf("median: %s %.2f ms, %s %.2f ms, ratio %.2f\n", oursName, oursMs, peerName, peerMs, oursMs / peerMs);
}

// The fastest of `runs` runs: on a machine shared with other work it is the run the neighbours
// disturbed least.
template <class Work>
double FastestMilliseconds(Work work, int runs) {
  double best = 1e300;
  for (int run = 0; run < runs; ++run) best = std::min(best, MedianMilliseconds(work, 1));
  return best;
}

// The same comparison for machines shared with other work: our runs and the peer's take turns, and
// each side is judged by its fastest run. A goal of 0 means none.
template <class Ours, class Peer>
void PrintFastestPeerRatio(const char* oursName, Ours ours, const char* peerName, Peer peer, double goal = 0,
                           int runs = 41) {
  double oursBest = 1e300, peerBest = 1e300;
  for (int run = 0; run < runs; ++run) {
    oursBest = std::min(oursBest, FastestMilliseconds(ours, 1));
    peerBest = std::min(peerBest, FastestMilliseconds(peer, 1));
  }
  const double ratio = oursBest / peerBest;
  std::printf("fastest: %s %.3f ms, %s %.3f ms, ratio %.2f", oursName, oursBest, peerName, peerBest, ratio);
  if (goal > 0) std::printf("  (goal %.1f%s)", goal, ratio <= goal ? "" : ", missed");
  std::printf("\n");
}

}  // namespace mivo::bench

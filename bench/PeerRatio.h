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

}  // namespace mivo::bench

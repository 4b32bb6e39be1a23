/*
 * While a TerminationSignals object lives, a SIGTERM sent to the process must reach the callback
 * with its number rather than end the process; the test waits up to five seconds for it.
 */
#include "platform/TerminationSignals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace mivo::platform {
namespace {

TEST(TerminationSignals, SignalReachesTheCallbackInsteadOfEndingTheProcess) {
  std::atomic<int> received{0};
  {
    TerminationSignals signals([&](int signal) { received = signal; });
    ::kill(::getpid(), SIGTERM);
    for (int i = 0; i < 500 && received == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(received, SIGTERM);
}

}  // namespace
}  // namespace mivo::platform

// The shake thread on its own: it waits for its start event, polls the tilt sensor, has a shake
// acknowledged and posts its command to the main window, and ends at its stop event.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "DeviceFakes.h"
#include "device/SensorControl.h"
#include "device/ShakePolling.h"
#include "platform/Threads.h"
#include "support/LogCapture.h"

namespace mivo {
namespace {

using platform::TiltAngles;

class ShakeThread : public testing::Test {
 protected:
  // Debug logging is turned on so the thread's numbered log lines can be checked, the sensor
  // library is loaded before any thread runs, and the window records each command posted to it.
  ShakeThread() {
    ProcessLog().SetDebugOn(true);
    settings.ShakeAction = 1;
    power.audioPowered.store(true);  // playing
    EXPECT_TRUE(LoadSensorLibrary(sensors, service));
    window = windows->CreateWindow(u"", u"", 0, [this](platform::WindowHandle, uint32_t message, uintptr_t wParam, intptr_t) {
      if (message == platform::WM_COMMAND) commands.push_back(static_cast<uint32_t>(wParam));
      return intptr_t{0};
    });
    context.mainWindow = window;
  }
  // Debug logging is process-wide, so it is switched off again for the following tests.
  ~ShakeThread() override { ProcessLog().SetDebugOn(false); }

  void Start() {
    // The thread blocks on the start event and ends on the stop event or flag.
    thread = platform::Thread::Start([this] { ShakePollThread(context, start, stop, stopFlag); },
                                     platform::ThreadPriority::Default);
    ASSERT_TRUE(thread);
  }
  // Dispatches what the thread posts until `done` holds (or ten seconds passed).
  template <typename Done>
  void RunUntil(Done done) {
    // Posted messages run only when this thread calls RunPending; the last call after the loop
    // dispatches anything posted once done() held or the deadline passed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      windows->RunPending();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    windows->RunPending();
  }
  void End() {
    // The flag is set before the stop event, so a woken thread already sees it; Join then waits
    // for the thread to finish.
    stopFlag.store(true);
    stop.Set();
    thread->Join();
  }

  test::TempDir dir;
  platform::ManualClock clock;
  test::LogCapture log{clock};
  platform::Diagnostics quiet{[](std::string_view) {}};
  platform::Registry registry{dir.path(), quiet};
  platform::SimulatedSensorService service{registry, true, 100};
  // Declared after dir, so the temporary folder exists when the endpoint folder inside it is
  // chosen.
  std::unique_ptr<platform::WindowSystem> windows = std::make_unique<platform::WindowSystem>(clock, [this] {
    platform::WindowSystemOptions options;
    options.endpointFolder = dir.path() / "endpoints";
    return options;
  }());
  platform::WindowHandle window = 0;
  std::vector<uint32_t> commands;
  Settings settings;
  PowerState power;
  SensorState sensors;
  // The context refers to members declared above; its window is still 0 here and is set in the
  // constructor.
  ShakePollContext context{sensors, power, settings, service, clock, *windows, window};
  // Both events are auto-reset and start unsignalled.
  platform::Event start{platform::EventReset::Auto, false};
  platform::Event stop{platform::EventReset::Auto, false};
  std::atomic<bool> stopFlag{false};
  std::optional<platform::Thread> thread;
};

TEST_F(ShakeThread, AShakeIsAcknowledgedAndPostsTheNextSong) {
  // Three alternating samples make three hits, hence one shake; with ShakeAction 1 this posts 102.
  for (TiltAngles sample : {TiltAngles{120, 20}, TiltAngles{0, 0}, TiltAngles{120, 20}}) service.QueueTilt(sample);
  Start();
  start.Set();
  RunUntil([this] { return !commands.empty(); });
  End();
  EXPECT_EQ(commands, std::vector<uint32_t>{102});
  EXPECT_EQ(sensors.shakes.load(), 1u);
  EXPECT_EQ(service.Acknowledgements(), 1u);
  EXPECT_EQ(service.PendingTilts(), 0u);
  const std::vector<std::string> lines = log.Messages();
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 2),
            (std::vector<std::string>{"Start GShake Polling 1", "Start GShake Polling 2"}));
  EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
            (std::vector<std::string>{"Start GShake Polling 3", "Start GShake Polling 5", "Start GShake Polling 6"}));
}

// Stopped before the start event, the thread never polls: it logs 1, 3, 5 and 6 without 2, and the
// queued sample stays unread.
TEST_F(ShakeThread, StoppedBeforeItsStartItReadsNothing) {
  service.QueueTilt(TiltAngles{120, 20});
  Start();
  End();
  EXPECT_EQ(sensors.polls.load(), 0u);
  EXPECT_EQ(service.PendingTilts(), 1u);
  EXPECT_EQ(log.Messages(), (std::vector<std::string>{"Start GShake Polling 1", "Start GShake Polling 3",
                                                      "Start GShake Polling 5", "Start GShake Polling 6"}));
}

}  // namespace
}  // namespace mivo

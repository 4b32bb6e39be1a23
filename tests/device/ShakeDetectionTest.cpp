// Shake detection poll by poll against a simulated sensor, the hit rules as a table, and the
// orientation's way into and out of the album flow.
#include <gtest/gtest.h>

#include <optional>

#include "device/SensorControl.h"
#include "device/ShakeDetection.h"
#include "device/ShakePolling.h"
#include "platform/Clock.h"
#include "platform/Diagnostics.h"
#include "platform/Registry.h"
#include "platform/SensorService.h"
#include "support/TempDir.h"

namespace mivo {
namespace {

using platform::TiltAngles;

struct HitCase {
  uint32_t changeA;
  uint32_t changeB;
  bool hit;
};

class HitRule : public testing::TestWithParam<HitCase> {};

// Neither change alone makes a hit (30 with 120 does not); the rows sit on each side of an edge:
// 101 in A needs 16 in B, 101 in B needs 41 in A, and equal changes need 51 each.
TEST_P(HitRule, WithThreshold100) {
  EXPECT_EQ(IsShakeHit(GetParam().changeA, GetParam().changeB, 100), GetParam().hit)
      << GetParam().changeA << " " << GetParam().changeB;
}

INSTANTIATE_TEST_SUITE_P(Table, HitRule,
                         testing::Values(HitCase{120, 20, true}, HitCase{30, 120, false}, HitCase{60, 60, true},
                                         HitCase{101, 15, false}, HitCase{101, 16, true}, HitCase{41, 101, true},
                                         HitCase{40, 101, false}, HitCase{50, 51, false}, HitCase{51, 51, true},
                                         HitCase{0, 0, false}));

// Angles above 180 lose 360, so 181 becomes −179 and 359 becomes −1, while 180 itself stays.
TEST(ShakeAngles, AboveHalfATurnCountBackwards) {
  EXPECT_EQ(NormalisedAngle(180), 180);
  EXPECT_EQ(NormalisedAngle(181), -179);
  EXPECT_EQ(NormalisedAngle(359), -1);
  EXPECT_EQ(NormalisedAngle(0), 0);
}

// A playing device with its display on, a simulated sensor and the shake track.
class ShakePolls : public testing::Test {
 protected:
  // Audio powered stands for playing; while it is not, DetectShake reads no sample.
  ShakePolls() { power.audioPowered.store(true); }

  // Queues the samples and polls once for each; the polls that were shakes, as "0"/"1".
  std::string Poll(std::initializer_list<TiltAngles> samples) {
    // Each sample is queued just before its own poll, so every poll sees exactly one new sample,
    // judged at threshold 100.
    std::string shakes;
    for (TiltAngles sample : samples) {
      service.QueueTilt(sample);
      shakes += DetectShake(track, power, 100, sensors) ? '1' : '0';
    }
    return shakes;
  }

  test::TempDir dir;
  platform::Diagnostics quiet{[](std::string_view) {}};
  platform::Registry registry{dir.path(), quiet};
  // The true argument makes the service present; the absent service below passes false.
  platform::SimulatedSensorService service{registry, true, 100};
  platform::ManualClock clock{10000};
  int waits = 0;
  // The wait callback only counts and always succeeds, so light readings proceed without real
  // sleeping.
  ShakeSensors sensors{service, platform::kTiltSensor, platform::kLightSensor, clock, [this](uint32_t) {
                         ++waits;
                         return true;
                       }};
  PowerState power;
  ShakeTrack track;
};

TEST_F(ShakePolls, ThreeHitsMakeOneShakeAndAFourthStartsAgain) {
  // Each pair alternates between (120, 20) and (0, 0), so every poll is a hit; the third hit makes
  // the shake, and the fourth starts a new count of three instead of making another.
  EXPECT_EQ(Poll({{120, 20}, {0, 0}, {120, 20}, {0, 0}}), "0010");
  EXPECT_EQ(waits, 4) << "five light readings, 100 ms apart";
}

// 260 normalises to −100, so the first change is a hit of −100 each; the next change is 210 in
// both, and because both exceed 200 it adds two hits, reaching three.
TEST_F(ShakePolls, BothChangesAbove200CountTwice) {
  EXPECT_EQ(Poll({{260, 260}, {110, 110}}), "01");  // -100 -100 (a hit), then 210 and 210
}

// A shake within 1500 ms of the previous shake returns false but still becomes the point the next
// 1500 ms are counted from.
TEST_F(ShakePolls, ShakesWithin1500msActOnce) {
  EXPECT_EQ(Poll({{120, 20}, {0, 0}, {120, 20}}), "001");
  clock.Advance(1500);
  EXPECT_EQ(Poll({{0, 0}, {120, 20}, {0, 0}}), "000") << "1500 ms is not more than 1500";
  clock.Advance(1501);
  EXPECT_EQ(Poll({{120, 20}, {0, 0}, {120, 20}}), "001") << "counted from the shake that did not act";
}

TEST_F(ShakePolls, TheFirstShakeAfterStartUpActsAtOnce) {
  // At tick 100 no 1500 ms have passed since start, yet the first shake still acts, so the window
  // applies only after an earlier shake.
  platform::ManualClock early{100};
  ShakeSensors atStart{service, platform::kTiltSensor, platform::kLightSensor, early, sensors.wait};
  std::string shakes;
  for (TiltAngles sample : {TiltAngles{120, 20}, TiltAngles{0, 0}, TiltAngles{120, 20}}) {
    service.QueueTilt(sample);
    shakes += DetectShake(track, power, 100, atStart) ? '1' : '0';
  }
  EXPECT_EQ(shakes, "001");
}

// A light of 1 gives a sum of 5 over five readings and the shake does not count; a light of 2
// gives 10 and it does.
TEST_F(ShakePolls, InTheDarkAShakeDoesNotCount) {
  service.SetLight(1);  // five readings: a sum of 5
  EXPECT_EQ(Poll({{120, 20}, {0, 0}, {120, 20}}), "000");
  service.SetLight(2);
  clock.Advance(2000);
  EXPECT_EQ(Poll({{0, 0}, {120, 20}, {0, 0}}), "001");
}

// The stored previous angles must survive polls that read nothing, both while audio is off and
// while the display is off.
TEST_F(ShakePolls, NothingIsReadWhilePausedOrDarkAndThePreviousAnglesStay) {
  track.previousA = 5;
  track.previousB = 6;
  power.audioPowered.store(false);
  EXPECT_EQ(Poll({{120, 20}}), "0");
  power.audioPowered.store(true);
  power.displayOff.store(true);
  EXPECT_FALSE(DetectShake(track, power, 100, sensors));
  // The one sample queued by the paused poll is still waiting, proving neither skipped poll
  // consumed it.
  EXPECT_EQ(service.PendingTilts(), 1u);
  EXPECT_EQ(track.previousA, 5);
  EXPECT_EQ(track.previousB, 6);
}

// A poll with an empty queue returns false without clearing the two hits already counted, so one
// more hit completes the shake.
TEST_F(ShakePolls, APollWithoutASampleCountsNothing) {
  EXPECT_EQ(Poll({{120, 20}, {0, 0}}), "00");
  EXPECT_FALSE(DetectShake(track, power, 100, sensors));  // nothing queued
  EXPECT_EQ(Poll({{120, 20}}), "1") << "the hits so far still stand";
}

// The first sample sets the previous angles without counting a hit, normalised as elsewhere: 350
// becomes −10.
TEST_F(ShakePolls, TheFirstSampleBecomesThePreviousAngles) {
  service.QueueTilt({350, 90});
  ASSERT_TRUE(TakeFirstSample(track, sensors));
  EXPECT_EQ(track.previousA, -10);
  EXPECT_EQ(track.previousB, 90);
}

// Actions 1 to 3 map to commands and anything else to 0, meaning nothing is posted; action 1 gives
// 102, the command the polling thread test expects.
TEST(ShakeActions, PostTheirCommands) {
  EXPECT_EQ(ShakeCommand(0), 0u);
  EXPECT_EQ(ShakeCommand(1), 102u);
  EXPECT_EQ(ShakeCommand(2), 105u);
  EXPECT_EQ(ShakeCommand(3), 107u);
  EXPECT_EQ(ShakeCommand(4), 0u);
}

// ---- Orientation ----

struct OrientationCase {
  // Each row gives the screen, the remembered orientation, the service's value, the pending
  // orientation, the NoAlbumFlow setting, the expected layout move (none when empty) and the
  // remembered orientation afterwards.
  ScreenState screen;
  uint8_t remembered;
  uint32_t value;    // EventChanged
  uint8_t pending;
  bool noAlbumFlow;
  std::optional<uint8_t> move;
  uint8_t rememberedAfter;
};

class Orientation : public testing::TestWithParam<OrientationCase> {};

TEST_P(Orientation, MovesTheLayout) {
  test::TempDir dir;
  platform::Diagnostics quiet{[](std::string_view) {}};
  platform::Registry registry{dir.path(), quiet};
  platform::SimulatedSensorService service{registry, true, 100};
  service.SetOrientation(GetParam().value);
  SensorState sensors;
  sensors.rememberedOrientation = GetParam().remembered;
  sensors.pendingOrientation = GetParam().pending;
  // ApplyOrientation reads the value from the service through the registry, not from the row
  // directly.
  EXPECT_EQ(ApplyOrientation(sensors, registry, GetParam().screen, GetParam().noAlbumFlow), GetParam().move);
  EXPECT_EQ(sensors.rememberedOrientation, GetParam().rememberedAfter);
}

constexpr auto kNowPlaying = ScreenState::NowPlaying;
constexpr auto kFlow = ScreenState::AlbumFlow;
// Only the low four bits of the value count, so 0x10 acts as 0; when those bits are 4 or more, or
// differ from the pending orientation, nothing moves and the remembered orientation stays.
INSTANTIATE_TEST_SUITE_P(
    Table, Orientation,
    testing::Values(OrientationCase{kNowPlaying, 2, 0, 0, false, 1, 0},       // sideways one way
                    OrientationCase{kNowPlaying, 3, 1, 1, false, 4, 1},       // and the other
                    OrientationCase{kNowPlaying, 2, 0x10, 0, false, 1, 0},    // only the low four bits
                    OrientationCase{kNowPlaying, 2, 0, 0, true, std::nullopt, 0},  // NoAlbumFlow
                    OrientationCase{kNowPlaying, 0, 1, 1, false, std::nullopt, 1},  // sideways to sideways
                    OrientationCase{kNowPlaying, 2, 3, 0, false, std::nullopt, 2},  // moved on since
                    OrientationCase{ScreenState::Songs, 2, 0, 0, false, std::nullopt, 0},
                    OrientationCase{kFlow, 0, 3, 3, false, 0, 3},             // upright closes the flow
                    OrientationCase{kFlow, 1, 2, 2, false, 0, 2},
                    OrientationCase{kFlow, 2, 3, 3, false, std::nullopt, 3},
                    OrientationCase{kNowPlaying, 2, 7, 7, false, std::nullopt, 2}));  // 4 and up: kept out

TEST(SensorService, StartsOnlyWhileTheServiceRunsAndFollowsTheOrientation) {
  test::TempDir dir;
  platform::Diagnostics quiet{[](std::string_view) {}};
  platform::Registry registry{dir.path(), quiet};
  platform::SimulatedSensorService absent{registry, false, 100};
  SensorState sensors;
  struct Poster : platform::MessagePoster {
    bool PostMessage(platform::WindowHandle, uint32_t message, uintptr_t wParam, intptr_t) override {
      posted.emplace_back(message, wParam);
      return true;
    }
    std::vector<std::pair<uint32_t, uintptr_t>> posted;
  } poster;
  uint32_t orientation = 99;
  // Without a running service neither the service nor the sensor library starts.
  EXPECT_FALSE(StartSensorService(sensors, absent, registry, poster, 1, orientation));
  EXPECT_FALSE(LoadSensorLibrary(sensors, absent));

  platform::SimulatedSensorService present{registry, true, 100};
  ASSERT_TRUE(StartSensorService(sensors, present, registry, poster, 1, orientation));
  // The orientation found at start is written out and remembered, replacing the 99 set beforehand.
  EXPECT_EQ(orientation, 2u);
  EXPECT_EQ(sensors.rememberedOrientation, 2) << "the first turn counts from where the device is";
  present.SetOrientation(0);
  EXPECT_TRUE(StopSensorService(sensors, present));
  present.SetOrientation(3);
  // Only the change made before the stop posted a notice, carrying wParam 0; the change after the
  // stop posted none, and the present service saw one start and one stop.
  EXPECT_EQ(poster.posted, (std::vector<std::pair<uint32_t, uintptr_t>>{{0x803C, 0}})) << "nothing after the stop";
  EXPECT_EQ(present.ServiceStarts(), 1u);
  EXPECT_EQ(present.ServiceStops(), 1u);
}

// The value found at the start is where the turns are counted from; what is not a position is not.
TEST(SensorService, RemembersThePositionFoundAtTheStart) {
  // The raw value is always passed out, but only its low four bits are remembered: 0x11 gives 1,
  // while 7 and 0xFF give kOrientationUnknown.
  for (auto [value, remembered] : std::vector<std::pair<uint32_t, uint8_t>>{
           {0, 0}, {3, 3}, {0x11, 1}, {7, kOrientationUnknown}, {0xFF, kOrientationUnknown}}) {
    test::TempDir dir;
    platform::Diagnostics quiet{[](std::string_view) {}};
    platform::Registry registry{dir.path(), quiet};
    platform::SimulatedSensorService service{registry, true, 100};
    service.SetOrientation(value);
    struct : platform::MessagePoster {
      bool PostMessage(platform::WindowHandle, uint32_t, uintptr_t, intptr_t) override { return true; }
    } poster;
    SensorState sensors;
    uint32_t orientation = 0;
    ASSERT_TRUE(StartSensorService(sensors, service, registry, poster, 1, orientation));
    EXPECT_EQ(orientation, value);
    EXPECT_EQ(sensors.rememberedOrientation, remembered) << value;
    StopSensorService(sensors, service);
  }
}

}  // namespace
}  // namespace mivo

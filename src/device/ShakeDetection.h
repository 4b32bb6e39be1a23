// Shake detection: one poll of the tilt sensor compares the two angles with the previous poll's;
// three hits in a row make a shake, counted at most once in 1500 ms, and a shake in the dark (a
// pocket, a bag) does not count.
#pragma once

#include <cstdint>
#include <functional>

#include "device/PowerState.h"
#include "device/SensorState.h"
#include "platform/Clock.h"
#include "platform/SensorService.h"

namespace mivo {

inline constexpr uint32_t kShakeSpacingMs = 1500;
inline constexpr uint32_t kShakeHitsNeeded = 3;
inline constexpr int kLightReads = 5;
inline constexpr uint32_t kLightReadGapMs = 100;
inline constexpr uint32_t kDarkLuminanceSum = 5;  // this sum or less is darkness

// An angle of 0..359 as -179..180.
int32_t NormalisedAngle(int32_t degrees);
// One poll's angle changes against threshold T: dA > T with dB > 15; dA > 40 with dB > T; or both
// above T/2.
bool IsShakeHit(uint32_t changeA, uint32_t changeB, uint32_t threshold);
// Counts a poll into the track (a hit adds 1, or 2 with both changes above 200; no hit starts the
// count again). True when the count reached three and the last shake is more than 1500 ms old.
bool CountShakeHit(ShakeTrack& track, uint32_t changeA, uint32_t changeB, uint32_t threshold, uint32_t now);

struct ShakeSensors {
  platform::SensorService& service;
  uintptr_t tilt;
  uintptr_t light;
  const platform::Clock& clock;
  // Waits this long between light readings; false when the thread is asked to stop meanwhile.
  std::function<bool(uint32_t ms)> wait;
};

// The first tilt sample becomes the previous angles; false when there is none.
bool TakeFirstSample(ShakeTrack& track, const ShakeSensors& sensors);
// One poll (`DetectShake`): nothing is read while the display is off or the music is paused, nor
// does a poll whose sample cannot be read count. Logs "Luminance = %d" after a shake.
bool DetectShake(ShakeTrack& track, const PowerState& power, uint32_t threshold, const ShakeSensors& sensors);

}  // namespace mivo

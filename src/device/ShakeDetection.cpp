/*
 * Recognises a shake from successive tilt polls: the two angles are decoded from the sensor
 * sample, their changes are scored as hits, and three hits count as one rate-limited shake, which
 * then needs enough light. The track carries the previous angles and the hit count between
 * DetectShake calls, seeded by TakeFirstSample.
 */
#include "device/ShakeDetection.h"

#include <array>
#include <cstdlib>

#include "platform/DebugLog.h"

namespace mivo {

namespace {

constexpr uint32_t kSecondAngleFloor = 15;
constexpr uint32_t kFirstAngleFloor = 40;
constexpr uint32_t kDoubleHitChange = 200;

int32_t NumberAt(const std::array<uint8_t, platform::kTiltSampleSize>& buffer, size_t offset) {
  uint32_t value = 0;
  // Little-endian: bytes 0x10, 0x01, 0, 0 read as 272.
  for (size_t i = 0; i < 4; ++i) value |= uint32_t{buffer[offset + i]} << (8 * i);
  return static_cast<int32_t>(value);
}

bool ReadTilt(const ShakeSensors& sensors, int32_t& a, int32_t& b) {
  std::array<uint8_t, platform::kTiltSampleSize> buffer{};
  if (!sensors.service.GetDataOutput(sensors.tilt, buffer)) return false;
  a = NormalisedAngle(NumberAt(buffer, platform::kTiltAngleAOffset));
  b = NormalisedAngle(NumberAt(buffer, platform::kTiltAngleBOffset));
  return true;
}

// The sum of five light readings; a reading that fails adds nothing.
uint32_t LuminanceSum(const ShakeSensors& sensors) {
  uint32_t sum = 0;
  for (int i = 0; i < kLightReads; ++i) {
    // A stop during the readings yields 0, which counts as dark.
    if (i > 0 && !sensors.wait(kLightReadGapMs)) return 0;
    std::array<uint8_t, platform::kLightSampleSize> buffer{};
    if (sensors.service.GetDataOutput(sensors.light, buffer)) sum += buffer[platform::kLightOffset];
  }
  return sum;
}

}  // namespace

// 270 becomes -90; 180 stays.
int32_t NormalisedAngle(int32_t degrees) { return degrees > 180 ? degrees - 360 : degrees; }

bool IsShakeHit(uint32_t changeA, uint32_t changeB, uint32_t threshold) {
  const uint32_t half = threshold / 2;
  // With T = 60: dA 70 and dB 20 is a hit by the first rule; dA 35 and dB 35 is a hit by the
  // third.
  return (changeA > threshold && changeB > kSecondAngleFloor) || (changeA > kFirstAngleFloor && changeB > threshold) ||
         (changeA > half && changeB > half);
}

bool CountShakeHit(ShakeTrack& track, uint32_t changeA, uint32_t changeB, uint32_t threshold, uint32_t now) {
  if (!IsShakeHit(changeA, changeB, threshold)) {
    track.hits = 0;
    return false;
  }
  track.hits += changeA > kDoubleHitChange && changeB > kDoubleHitChange ? 2 : 1;
  if (track.hits < kShakeHitsNeeded) return false;
  track.hits = 0;
  // The first shake is always far enough from a shake that never was.
  const bool spaced = !track.shaken || now - track.lastShakeTick > kShakeSpacingMs;
  track.shaken = true;
  track.lastShakeTick = now;
  return spaced;
}

bool TakeFirstSample(ShakeTrack& track, const ShakeSensors& sensors) {
  return ReadTilt(sensors, track.previousA, track.previousB);
}

bool DetectShake(ShakeTrack& track, const PowerState& power, uint32_t threshold, const ShakeSensors& sensors) {
  if (power.displayOff.load() || !power.audioPowered.load()) return false;
  int32_t a = 0;
  int32_t b = 0;
  if (!ReadTilt(sensors, a, b)) return false;
  // Angles lie in -179..180, so a change is at most 359 and fits.
  const auto changeA = static_cast<uint32_t>(std::abs(track.previousA - a));
  const auto changeB = static_cast<uint32_t>(std::abs(track.previousB - b));
  const bool shake = CountShakeHit(track, changeA, changeB, threshold, sensors.clock.TickCount());
  // Stored after counting, so the next poll compares against this one; a failed read keeps the
  // older angles.
  track.previousA = a;
  track.previousB = b;
  if (!shake) return false;
  const uint32_t luminance = LuminanceSum(sensors);
  DebugLine(u"Luminance = %d", luminance);
  return luminance > kDarkLuminanceSum;
}

}  // namespace mivo

// The device's own volumes, which belong to every program: the wave-output volume (one packed
// number, left channel in the low 16 bits, right in the high 16, 0xFFFF full) and the sound type of
// all events (ring on, vibrate, silent).
//
// A simulated device keeps both in its registry (kVolumeKey under HKEY_CURRENT_USER), where a test
// or a scenario sets them. On this machine the wave volume is the sound server's default sink
// (PulseAudio, or PipeWire speaking its protocol, through libpulse); the sound type has no meaning
// for the desktop and is kept in the registry.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/Registry.h"

namespace mivo::platform {

inline constexpr std::u16string_view kVolumeKey = u"ControlPanel\\Volume";
inline constexpr std::u16string_view kWaveVolumeValue = u"Volume";
inline constexpr std::u16string_view kSoundTypeValue = u"SoundType";

inline constexpr uint32_t kSoundTypeRing = 0;
inline constexpr uint32_t kSoundTypeVibrate = 1;
inline constexpr uint32_t kSoundTypeSilent = 2;

class SystemVolume {
 public:
  virtual ~SystemVolume() = default;
  // nullopt when the volume cannot be read.
  virtual std::optional<uint32_t> WaveVolume() = 0;
  virtual bool SetWaveVolume(uint32_t packed) = 0;
  virtual std::optional<uint32_t> SoundType() = 0;
  virtual bool SetSoundType(uint32_t type) = 0;
};

// Both values in the registry; a volume never set is full, a sound type never set rings.
class StoredSystemVolume final : public SystemVolume {
 public:
  explicit StoredSystemVolume(Registry& registry) : registry_(registry) {}

  std::optional<uint32_t> WaveVolume() override;
  bool SetWaveVolume(uint32_t packed) override;
  std::optional<uint32_t> SoundType() override;
  bool SetSoundType(uint32_t type) override;

 private:
  uint32_t Read(std::u16string_view name, uint32_t fallback);
  bool Write(std::u16string_view name, uint32_t value);

  Registry& registry_;
};

// One channel of the sound server (0 .. 0x10000 for full) as 16 bits and back. 65537 values do not
// fit in 16 bits: every one comes back as itself but 0x8001 (a hair above half, which comes back as
// half); full, half and every whole percentage do.
uint16_t PackedChannel(uint32_t serverVolume);
uint32_t ServerChannel(uint16_t packed);

// The sound server's default sink (the server of $PULSE_SERVER, else the user's); the sound type
// in the registry.
class SoundServerVolume final : public SystemVolume {
 public:
  explicit SoundServerVolume(Registry& registry) : stored_(registry) {}

  std::optional<uint32_t> WaveVolume() override;
  bool SetWaveVolume(uint32_t packed) override;
  std::optional<uint32_t> SoundType() override { return stored_.SoundType(); }
  bool SetSoundType(uint32_t type) override { return stored_.SetSoundType(type); }

 private:
  StoredSystemVolume stored_;
};

}  // namespace mivo::platform

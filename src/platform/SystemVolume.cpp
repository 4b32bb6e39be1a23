/*
 * Keeps the sound type in the current user's registry, and the wave volume either there or on the
 * sound server's default sink. The registry side reads with a fallback and flushes after each
 * write. The server side opens a fresh libpulse main loop and context for each call, and blocks on
 * the caller's thread until each operation ends. It converts between the server's per-channel
 * volumes and the packed 16+16-bit form through PackedChannel and ServerChannel.
 */
#include "platform/SystemVolume.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <memory>

namespace mivo::platform {

// ---- In the registry ----

uint32_t StoredSystemVolume::Read(std::u16string_view name, uint32_t fallback) {
  RegistryKey key = registry_.OpenKey(RegistryRoot::CurrentUser, kVolumeKey);
  uint32_t value = fallback;
  // Any failed open or read ends with the fallback, so the stored WaveVolume and SoundType never
  // give nullopt.
  if (key && key.ReadDword(name, value) != ERROR_SUCCESS) value = fallback;
  return value;
}

bool StoredSystemVolume::Write(std::u16string_view name, uint32_t value) {
  RegistryKey key = registry_.CreateKey(RegistryRoot::CurrentUser, kVolumeKey);
  if (!key || key.SetDword(name, value) != ERROR_SUCCESS) return false;
  // Success needs both the set and the flush of the current-user hive; a failed flush returns
  // false even though the value may already be set.
  key.Close();
  return registry_.Flush(RegistryRoot::CurrentUser) == ERROR_SUCCESS;
}

// 0xFFFFFFFF is both channels at 0xFFFF, that is full volume, for a value never set.
std::optional<uint32_t> StoredSystemVolume::WaveVolume() { return Read(kWaveVolumeValue, 0xFFFFFFFFu); }
bool StoredSystemVolume::SetWaveVolume(uint32_t packed) { return Write(kWaveVolumeValue, packed); }
std::optional<uint32_t> StoredSystemVolume::SoundType() { return Read(kSoundTypeValue, kSoundTypeRing); }
bool StoredSystemVolume::SetSoundType(uint32_t type) { return Write(kSoundTypeValue, type); }

// ---- The sound server ----

uint16_t PackedChannel(uint32_t serverVolume) {
  // Amplified volumes above PA_VOLUME_NORM are capped at full, and the product is taken in 64 bits
  // and rounded to nearest. With NORM 0x10000, half 0x8000 gives (0x8000 * 0xFFFF + 0x8000) /
  // 0x10000 = 0x8000, and full gives 0xFFFF.
  const uint64_t limited = std::min<uint64_t>(serverVolume, PA_VOLUME_NORM);
  return static_cast<uint16_t>((limited * 0xFFFF + PA_VOLUME_NORM / 2) / PA_VOLUME_NORM);
}

uint32_t ServerChannel(uint16_t packed) {
  // Rounds with a bias just under half of 0xFFFF. 0x8000 gives 0x80007FFE / 0xFFFF = 0x8000, and
  // 0xFFFF gives 0x10000, so half and full come back unchanged.
  return static_cast<uint32_t>((uint64_t{packed} * PA_VOLUME_NORM + 0x7FFE) / 0xFFFF);
}

namespace {

struct MainloopFree {
  void operator()(pa_mainloop* loop) const { pa_mainloop_free(loop); }
};
struct ContextRelease {
  void operator()(pa_context* context) const {
    pa_context_disconnect(context);
    pa_context_unref(context);
  }
};

// One short conversation with the sound server, run on the caller's thread.
class ServerSession {
 public:
  bool Connect() {
    loop_.reset(pa_mainloop_new());
    if (!loop_) return false;
    context_.reset(pa_context_new(pa_mainloop_get_api(loop_.get()), "Mivo"));
    // With PA_CONTEXT_NOAUTOSPAWN no server is started when none is running; connecting then fails
    // and the caller gets nullopt or false.
    if (!context_ || pa_context_connect(context_.get(), nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) return false;
    for (;;) {
      const pa_context_state_t state = pa_context_get_state(context_.get());
      if (state == PA_CONTEXT_READY) return true;
      // Each blocking iteration drives the handshake. A failed or terminated state or a loop error
      // returns false, and the unique_ptrs free whatever was created.
      if (!PA_CONTEXT_IS_GOOD(state) || pa_mainloop_iterate(loop_.get(), 1, nullptr) < 0) return false;
    }
  }
  // Runs the loop until the operation has ended; false when the server went away meanwhile.
  bool Finish(pa_operation* operation) {
    // A null operation means the request could not be issued.
    if (operation == nullptr) return false;
    bool ok = true;
    // The request's callback runs inside these iterations, so the answer is filled in by the time
    // the loop leaves RUNNING.
    while (pa_operation_get_state(operation) == PA_OPERATION_RUNNING) {
      if (pa_mainloop_iterate(loop_.get(), 1, nullptr) < 0) {
        ok = false;
        break;
      }
    }
    pa_operation_unref(operation);
    return ok;
  }
  pa_context* Context() { return context_.get(); }

  // The default sink's volume; nullopt when there is none.
  std::optional<pa_cvolume> DefaultSinkVolume() {
    struct Answer {
      std::optional<pa_cvolume> volume;
    } answer;
    auto onSink = [](pa_context*, const pa_sink_info* sink, int eol, void* data) {
      // libpulse calls once with the sink and again with a nonzero eol to end the list or report
      // an error. Only the sink call stores a volume, so a missing default sink leaves nullopt.
      if (eol == 0 && sink != nullptr) static_cast<Answer*>(data)->volume = sink->volume;
    };
    // @DEFAULT_SINK@ is the server's name for whichever sink is currently the default.
    if (!Finish(pa_context_get_sink_info_by_name(context_.get(), "@DEFAULT_SINK@", onSink, &answer))) return std::nullopt;
    return answer.volume;
  }

 private:
  std::unique_ptr<pa_mainloop, MainloopFree> loop_;
  std::unique_ptr<pa_context, ContextRelease> context_;
};

// The first channel is the left one and the second the right one; a mono sink has one for both.
uint32_t Packed(const pa_cvolume& volume) {
  const uint16_t left = PackedChannel(volume.values[0]);
  const uint16_t right = PackedChannel(volume.values[volume.channels > 1 ? 1 : 0]);
  return uint32_t{left} | (uint32_t{right} << 16);
}

}  // namespace

std::optional<uint32_t> SoundServerVolume::WaveVolume() {
  ServerSession session;
  if (!session.Connect()) return std::nullopt;
  std::optional<pa_cvolume> volume = session.DefaultSinkVolume();
  // A zero-channel volume has no first value to read, so it counts as unreadable.
  if (!volume || volume->channels == 0) return std::nullopt;
  return Packed(*volume);
}

bool SoundServerVolume::SetWaveVolume(uint32_t packed) {
  ServerSession session;
  if (!session.Connect()) return false;
  std::optional<pa_cvolume> volume = session.DefaultSinkVolume();
  if (!volume || volume->channels == 0) return false;
  // Low 16 bits are left and high 16 are right: packed 0xFFFF8000 gives left 0x8000 (half) and
  // right 0x10000 (full).
  const uint32_t left = ServerChannel(static_cast<uint16_t>(packed & 0xFFFF));
  const uint32_t right = ServerChannel(static_cast<uint16_t>(packed >> 16));
  // Channels beyond the first two (surround) follow the louder side.
  for (uint8_t i = 0; i < volume->channels; ++i) volume->values[i] = std::max(left, right);
  // After that fill, the first two channels are set apart: a sink with two or more channels takes
  // left and right separately, while a mono sink takes the louder of the two.
  volume->values[0] = volume->channels > 1 ? left : std::max(left, right);
  if (volume->channels > 1) volume->values[1] = right;
  // Writing back the pa_cvolume that was read keeps the sink's channel count. The result is true
  // once the operation has ended; no callback inspects its outcome.
  return session.Finish(
      pa_context_set_sink_volume_by_name(session.Context(), "@DEFAULT_SINK@", &*volume, nullptr, nullptr));
}

}  // namespace mivo::platform

/*
 * Finds every event device under a folder that has a headphone jack switch, keeps their
 * descriptors open and reads their switch events on a thread of its own. JackSwitches holds each
 * device's last state and reports a headset while any device's switch is inserted, so the callback
 * fires only when that combined answer flips. An eventfd placed last in the poll set lets the
 * destructor end the thread before the descriptors are closed.
 */
#include "platform/InputSwitchWatch.h"

#include <fcntl.h>
#include <linux/input.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>

namespace mivo::platform {

namespace {

constexpr size_t kBitsPerLong = sizeof(unsigned long) * 8;
using SwitchBits = std::array<unsigned long, SW_MAX / kBitsPerLong + 1>;

// Bit n sits in word n / kBitsPerLong at position n % kBitsPerLong, the layout the evdev bit
// ioctls fill; with 64-bit longs, bit 70 is bit 6 of word 1.
bool BitSet(const SwitchBits& bits, unsigned bit) { return (bits[bit / kBitsPerLong] >> (bit % kBitsPerLong)) & 1; }

// The device's headphone switch now, or nullopt when it has none (or is no event device).
std::optional<bool> HeadphoneSwitch(int fd) {
  SwitchBits capabilities{};
  if (ioctl(fd, EVIOCGBIT(EV_SW, sizeof(capabilities)), capabilities.data()) < 0) return std::nullopt;
  if (!BitSet(capabilities, SW_HEADPHONE_INSERT)) return std::nullopt;
  SwitchBits state{};
  if (ioctl(fd, EVIOCGSW(sizeof(state)), state.data()) < 0) return std::nullopt;
  return BitSet(state, SW_HEADPHONE_INSERT);
}

}  // namespace

bool JackSwitches::Apply(int device, uint16_t type, uint16_t code, int32_t value) {
  if (type != EV_SW || code != SW_HEADPHONE_INSERT) return false;
  const bool before = Inserted();
  // The combined state is compared before and after, so a second device reporting insertion while
  // one already is gives no change.
  Set(device, value != 0);
  return Inserted() != before;
}

void JackSwitches::Set(int device, bool inserted) {
  auto found = std::find_if(devices_.begin(), devices_.end(), [device](const auto& d) { return d.first == device; });
  if (found == devices_.end()) {
    devices_.emplace_back(device, inserted);
  } else {
    found->second = inserted;
  }
}

bool JackSwitches::Inserted() const {
  return std::any_of(devices_.begin(), devices_.end(), [](const auto& d) { return d.second; });
}

std::unique_ptr<InputSwitchWatch> InputSwitchWatch::Open(const std::filesystem::path& folder,
                                                         std::function<void(bool)> changed, bool& plugged) {
  std::vector<int> devices;
  JackSwitches switches;
  std::error_code failure;
  for (const auto& entry : std::filesystem::directory_iterator(folder, failure)) {
    // Only event* entries are opened; a descriptor is kept only when its headphone switch could be
    // read, and the others are closed at once.
    if (!entry.path().filename().string().starts_with("event")) continue;
    const int fd = ::open(entry.path().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    const std::optional<bool> inserted = HeadphoneSwitch(fd);
    if (!inserted) {
      ::close(fd);
      continue;
    }
    switches.Set(fd, *inserted);
    devices.push_back(fd);
  }
  if (devices.empty()) return nullptr;
  plugged = switches.Inserted();
  std::unique_ptr<InputSwitchWatch> watch(new InputSwitchWatch(std::move(devices), std::move(changed)));
  watch->switches_ = switches;
  watch->wake_ = eventfd(0, EFD_CLOEXEC);
  if (watch->wake_ < 0) return nullptr;
  watch->thread_ = Thread::Start([raw = watch.get()] { raw->Read(); }, ThreadPriority::Default);
  return watch;
}

InputSwitchWatch::InputSwitchWatch(std::vector<int> devices, std::function<void(bool)> changed)
    : devices_(std::move(devices)), changed_(std::move(changed)) {}

InputSwitchWatch::~InputSwitchWatch() {
  if (wake_ >= 0) {
    const uint64_t one = 1;
    // Writing the eventfd makes the poll in Read return with the last entry readable, which ends
    // Read's loop.
    [[maybe_unused]] ssize_t written = ::write(wake_, &one, sizeof(one));
  }
  thread_.reset();
  for (int fd : devices_) ::close(fd);
  if (wake_ >= 0) ::close(wake_);
}

void InputSwitchWatch::Read() {
  std::vector<pollfd> watched;
  for (int fd : devices_) watched.push_back(pollfd{fd, POLLIN, 0});
  watched.push_back(pollfd{wake_, POLLIN, 0});
  for (;;) {
    // A failed poll, such as one interrupted by a signal, is retried.
    if (::poll(watched.data(), watched.size(), -1) < 0) continue;
    if (watched.back().revents != 0) return;
    for (size_t i = 0; i + 1 < watched.size(); ++i) {
      if (watched[i].revents == 0) continue;
      input_event event{};
      // The descriptors are non-blocking, so this drains every queued event and stops at EAGAIN or
      // a short read.
      while (::read(watched[i].fd, &event, sizeof(event)) == static_cast<ssize_t>(sizeof(event))) {
        if (switches_.Apply(watched[i].fd, event.type, event.code, event.value)) changed_(switches_.Inserted());
      }
      // A device that went away (unplugged USB sound card) is read no more.
      if (watched[i].revents & (POLLERR | POLLHUP | POLLNVAL)) watched[i].events = 0, watched[i].fd = -1;
    }
  }
}

}  // namespace mivo::platform

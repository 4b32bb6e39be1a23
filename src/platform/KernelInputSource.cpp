/*
 * Opens the device named in the settings, or else each /dev/input event device that is a touch
 * screen or has a mapped key, and turns their events into window messages posted to one target
 * window. WaitForEvents is the pump: it replays recorded events whose time has come, polls the
 * live devices and a wake eventfd, and reads what arrived. Recordings are read whole at open and
 * replayed against the clock from the first wait; live devices go through libevdev. Wake lets
 * another thread cut a wait short.
 */
#include "platform/KernelInputSource.h"

#include <fcntl.h>
#include <libevdev/libevdev.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/WindowSystem.h"

namespace mivo::platform {

namespace {

struct EvdevDeleter {
  void operator()(libevdev* device) const { libevdev_free(device); }
};
using EvdevHandle = std::unique_ptr<libevdev, EvdevDeleter>;

bool HasAbsolute(const libevdev* device, unsigned code) { return libevdev_has_event_code(device, EV_ABS, code) == 1; }

// A touch screen reports where the finger is and that it touches.
bool IsTouchScreen(const libevdev* device) {
  const bool multitouch = HasAbsolute(device, ABS_MT_POSITION_X) && HasAbsolute(device, ABS_MT_POSITION_Y);
  const bool single = HasAbsolute(device, ABS_X) && HasAbsolute(device, ABS_Y);
  return (multitouch || single) && libevdev_has_event_code(device, EV_KEY, BTN_TOUCH) == 1;
}

// Scans every key code below KEY_MAX, so a device counts only when it reports at least one key the
// window maps.
bool HasMappedKey(const libevdev* device) {
  for (unsigned code = 0; code < KEY_MAX; ++code)
    if (VirtualKeyForKernelKey(static_cast<uint16_t>(code)) && libevdev_has_event_code(device, EV_KEY, code) == 1)
      return true;
  return false;
}

AxisRange RangeOf(const libevdev* device, unsigned code) {
  return {libevdev_get_abs_minimum(device, code), libevdev_get_abs_maximum(device, code)};
}

// The event devices in the order of their numbers (event2 before event10).
std::vector<std::string> EventDevices() {
  std::vector<std::pair<int, std::string>> found;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/input", error)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("event", 0) != 0) continue;
    // atoi of the part after "event" gives the number, so event10 sorts after event2, which a
    // plain string sort would not do.
    found.emplace_back(std::atoi(name.c_str() + 5), entry.path().string());
  }
  std::sort(found.begin(), found.end());
  std::vector<std::string> paths;
  for (auto& [number, path] : found) paths.push_back(std::move(path));
  return paths;
}

// A record's time in milliseconds.
int64_t Milliseconds(const input_event& event) {
  // E.g. 3 s and 250000 µs give 3250 ms; time below a millisecond is dropped.
  return static_cast<int64_t>(event.input_event_sec) * 1000 + static_cast<int64_t>(event.input_event_usec) / 1000;
}

// The whole records of a recording; false when it cannot be read.
bool ReadRecording(int fd, std::deque<input_event>& records) {
  std::string bytes;
  char buffer[4096];
  for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) != 0;) {
    if (got < 0) return false;
    bytes.append(buffer, static_cast<size_t>(got));
  }
  // Only whole records are kept: bytes worth 2.5 records give 2, and the partial tail is ignored.
  for (size_t at = 0; bytes.size() - at >= sizeof(input_event); at += sizeof(input_event)) {
    input_event event{};
    std::memcpy(&event, bytes.data() + at, sizeof event);
    records.push_back(event);
  }
  return true;
}

}  // namespace

struct KernelInputSource::Input {
  ~Input() {
    device.reset();
    if (fd >= 0) ::close(fd);
  }
  int fd = -1;                        // -1 for a recording, read at once
  EvdevHandle device;
  std::optional<TouchDecoder> touch;  // set for the touch screen
  std::deque<input_event> recorded;
  std::optional<uint32_t> replayStart;  // the tick of the first wait
  int64_t firstRecord = 0;              // the first record's time, milliseconds
};

namespace {
constexpr int kNoLimit = -1;
}  // namespace

KernelInputSource::KernelInputSource(Key, WindowSystem& windows, Clock& clock, WindowHandle target)
    : windows_(windows), clock_(clock), target_(target) {}

KernelInputSource::~KernelInputSource() {
  // Inputs are cleared first, so their descriptors and libevdev handles go before the wake eventfd
  // is closed.
  inputs_.clear();
  if (wakeFd_ >= 0) ::close(wakeFd_);
}

std::unique_ptr<KernelInputSource> KernelInputSource::Open(WindowSystem& windows, Clock& clock, WindowHandle target,
                                                           const KernelInputSettings& settings, int width, int height,
                                                           std::string& error) {
  auto source = std::make_unique<KernelInputSource>(Key(), windows, clock, target);
  source->wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (source->wakeFd_ < 0) {
    error = std::string("eventfd: ") + std::strerror(errno);
    return nullptr;
  }
  // A named device must open and qualify, or Open fails with its error; in a search a device that
  // fails is skipped.
  if (settings.device) {
    if (!source->AddInput(settings.device->string(), settings, width, height, false, error)) return nullptr;
    return source;
  }
  for (const std::string& path : EventDevices()) source->AddInput(path, settings, width, height, true, error);
  if (source->inputs_.empty()) {
    error = "no touch screen or keys among /dev/input/event* (readable by this user?)";
    return nullptr;
  }
  error.clear();
  return source;
}

bool KernelInputSource::AddInput(const std::string& path, const KernelInputSettings& settings, int width,
                                 int height, bool searching, std::string& error) {
  auto input = std::make_unique<Input>();
  input->fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (input->fd < 0) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  struct stat info {};
  // A regular file is taken as a recording of input_event records rather than as a device.
  const bool recording = ::fstat(input->fd, &info) == 0 && S_ISREG(info.st_mode);
  libevdev* device = nullptr;
  if (!recording && libevdev_new_from_fd(input->fd, &device) != 0) {
    error = path + ": not an input device";
    return false;
  }
  input->device.reset(device);
  if (recording) {
    const bool read = ReadRecording(input->fd, input->recorded);
    ::close(input->fd);
    input->fd = -1;
    if (!read) {
      error = path + ": " + std::strerror(errno);
      return false;
    }
  }
  // A recording says nothing of its axes: device.ini's range stands for them, else they are taken as
  // the screen's own pixels.
  AxisRange x{0, width - 1};
  AxisRange y{0, height - 1};
  // A recording always counts as a touch screen; its ranges stay the screen's pixels, e.g. 0..799
  // for width 800, unless device.ini gives them.
  const bool touch = recording || IsTouchScreen(device);
  if (device != nullptr && touch) {
    const bool multitouch = HasAbsolute(device, ABS_MT_POSITION_X);
    x = RangeOf(device, multitouch ? ABS_MT_POSITION_X : ABS_X);
    y = RangeOf(device, multitouch ? ABS_MT_POSITION_Y : ABS_Y);
  }
  // In a search only the first touch screen decodes touches; a later one is kept only if it has
  // mapped keys, and then as a key device.
  if (touch && !(searching && touchFound_)) {
    input->touch.emplace(settings.rangeX.value_or(x), settings.rangeY.value_or(y), settings.mounting, width, height);
    touchFound_ = true;
  } else if (device == nullptr || !HasMappedKey(device)) {
    error = path + ": neither a touch screen nor keys";
    return false;
  }
  inputs_.push_back(std::move(input));
  return true;
}

void KernelInputSource::Deliver(Input& input, const input_event& event) {
  messages_.clear();
  if (input.touch) {
    input.touch->Take(event, messages_);
  } else if (event.type == EV_KEY) {
    // A device with keys only: its keys as the touch screen's would be.
    if (auto key = VirtualKeyForKernelKey(event.code))
      messages_.push_back({event.value == 0 ? WM_KEYUP : WM_KEYDOWN, *key, 0});
  }
  // messages_ is reused across calls and cleared at the start, so one event may post several
  // messages or none.
  for (const InputMessage& message : messages_) windows_.PostMessage(target_, message.id, message.wParam, message.lParam);
}

bool KernelInputSource::ReadDevice(Input& input) {
  // libevdev brings the device's state back in step after the kernel dropped records.
  unsigned flags = LIBEVDEV_READ_FLAG_NORMAL;
  for (;;) {
    input_event event{};
    const int status = libevdev_next_event(input.device.get(), flags, &event);
    // After SYN_DROPPED libevdev goes into sync mode and hands back the missed state changes; they
    // are read until EAGAIN, and then normal reading resumes.
    if (status == LIBEVDEV_READ_STATUS_SYNC) {
      flags = LIBEVDEV_READ_FLAG_SYNC;
      if (event.type == EV_SYN && event.code == SYN_DROPPED) continue;
    } else if (status == -EAGAIN && flags == LIBEVDEV_READ_FLAG_SYNC) {
      flags = LIBEVDEV_READ_FLAG_NORMAL;
      continue;
    } else if (status == -EAGAIN) {
      // EAGAIN in normal mode means the device is drained for now.
      return true;
    } else if (status != LIBEVDEV_READ_STATUS_SUCCESS) {
      return false;  // unplugged
    }
    Deliver(input, event);
  }
}

std::optional<uint32_t> KernelInputSource::ReplayDue(Input& input) {
  if (input.recorded.empty()) return std::nullopt;
  const uint32_t now = clock_.TickCount();
  // The replay clock starts at the first wait, not at open, so records are timed from when the
  // pump first runs.
  if (!input.replayStart) {
    input.replayStart = now;
    input.firstRecord = Milliseconds(input.recorded.front());
  }
  while (!input.recorded.empty()) {
    const int64_t after = Milliseconds(input.recorded.front()) - input.firstRecord;
    // The unsigned subtraction keeps the elapsed time right across the tick counter's wraparound.
    const int64_t passed = static_cast<uint32_t>(now - *input.replayStart);
    // Returns how long until the next record is due, e.g. a record 500 ms after the first with 200
    // ms passed gives 300.
    if (after > passed) return static_cast<uint32_t>(std::min<int64_t>(after - passed, INT32_MAX));
    const input_event event = input.recorded.front();
    input.recorded.pop_front();
    Deliver(input, event);
  }
  return std::nullopt;
}

void KernelInputSource::WaitForEvents(std::optional<uint32_t> timeoutMs) {
  // Recordings first: what is due goes out now, and the wait ends by the next record's time.
  std::vector<pollfd> watched{{wakeFd_, POLLIN, 0}};
  std::vector<Input*> devices;
  for (const auto& input : inputs_) {
    if (input->fd < 0) {
      // The shortest time to a next record bounds the wait, e.g. a caller's 1000 ms and a record
      // due in 300 ms wait 300.
      if (std::optional<uint32_t> next = ReplayDue(*input)) timeoutMs = std::min(timeoutMs.value_or(*next), *next);
    } else {
      watched.push_back({input->fd, POLLIN, 0});
      devices.push_back(input.get());
    }
  }
  std::erase_if(inputs_, [](const std::unique_ptr<Input>& input) { return input->fd < 0 && input->recorded.empty(); });
  // No timeout waits without limit; a longer timeout is capped at INT32_MAX for poll.
  const int timeout = timeoutMs ? static_cast<int>(std::min<uint32_t>(*timeoutMs, INT32_MAX)) : kNoLimit;
  if (::poll(watched.data(), watched.size(), timeout) <= 0) return;
  // Wake's counter is drained so that the next poll blocks again.
  if (watched[0].revents != 0) {
    uint64_t count = 0;
    [[maybe_unused]] const ssize_t drained = ::read(wakeFd_, &count, sizeof count);
  }
  for (size_t i = 0; i < devices.size(); ++i) {
    // watched[i + 1] matches devices[i] because the wake eventfd sits first in watched.
    if (watched[i + 1].revents == 0 || ReadDevice(*devices[i])) continue;
    // A device that went away is no longer watched.
    std::erase_if(inputs_, [gone = devices[i]](const std::unique_ptr<Input>& input) { return input.get() == gone; });
  }
}

void KernelInputSource::Wake() {
  const uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = ::write(wakeFd_, &one, sizeof one);
}

}  // namespace mivo::platform

#include "platform/DebugLog.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <string_view>

namespace mivo {

namespace {

// Reads MemAvailable without allocating: the log is written from worker threads and hot paths.
std::optional<uint64_t> MemAvailableFromProc() {
  int fd = ::open("/proc/meminfo", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::array<char, 1024> buffer{};
  ssize_t got = ::read(fd, buffer.data(), buffer.size() - 1);
  ::close(fd);
  if (got <= 0) return std::nullopt;
  std::string_view text(buffer.data(), static_cast<size_t>(got));
  size_t at = text.find("MemAvailable:");
  if (at == std::string_view::npos) return std::nullopt;
  uint64_t kilobytes = 0;
  bool digits = false;
  for (size_t i = at + 13; i < text.size() && text[i] != '\n'; ++i) {
    if (text[i] >= '0' && text[i] <= '9') {
      kilobytes = kilobytes * 10 + static_cast<uint64_t>(text[i] - '0');
      digits = true;
    } else if (digits) {
      break;
    }
  }
  if (!digits) return std::nullopt;
  return kilobytes * 1024;
}

void WriteAll(int fd, const void* data, size_t size) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t written = ::write(fd, bytes, size);
    if (written <= 0) return;  // the log never stops the program
    bytes += written;
    size -= static_cast<size_t>(written);
  }
}

using LineBuffer = std::array<char16_t, DebugLog::kLineCapacity>;
using LineBytes = std::array<unsigned char, DebugLog::kLineCapacity * 2>;

// Our strings are UTF-16 in host order; the files are little-endian whatever the host.
size_t EncodeUtf16Le(const LineBuffer& line, size_t length, LineBytes& bytes) {
  for (size_t i = 0; i < length; ++i) {
    bytes[2 * i] = static_cast<unsigned char>(line[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<unsigned char>(line[i] >> 8);
  }
  return length * 2;
}

// Appends the message after the `length` characters already in the line, cut so that "\r\n" and
// the terminator still fit; returns the new length.
size_t FinishLine(LineBuffer& line, size_t length, std::u16string_view message) {
  size_t room = line.size() - 3 - length;
  if (message.size() > room) {
    message = message.substr(0, room);
    if (!message.empty() && message.back() >= 0xD800 && message.back() <= 0xDBFF) message.remove_suffix(1);
  }
  std::memcpy(line.data() + length, message.data(), message.size() * sizeof(char16_t));
  length += message.size();
  line[length++] = u'\r';
  line[length++] = u'\n';
  line[length] = 0;
  return length;
}

}  // namespace

uint64_t AvailablePhysicalMemory() {
  if (auto available = MemAvailableFromProc()) return *available;
  struct sysinfo info {};
  if (::sysinfo(&info) != 0) return 0;
  return static_cast<uint64_t>(info.freeram) * info.mem_unit;
}

DebugLog::~DebugLog() { Close(); }

bool DebugLog::Open(const std::filesystem::path& hostFile, const platform::Clock& clock, MemoryProbe availableMemory) {
  Close();
  std::lock_guard lock(mutex_);
  // Not truncated before the lock is ours: a second instance must not empty the running one's log.
  // O_NONBLOCK: a FIFO in the log's place would hold the open until someone reads it; a FIFO with a
  // reader then fails the truncation.
  int fd = ::open(hostFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0644);
  if (fd < 0) return false;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::ftruncate(fd, 0) != 0) {
    ::close(fd);
    return false;
  }
  static constexpr unsigned char kByteOrderMark[] = {0xFF, 0xFE};
  WriteAll(fd, kByteOrderMark, sizeof kByteOrderMark);
  clock_ = &clock;
  availableMemory_ = std::move(availableMemory);
  debugOn_.store(false);
  fd_.store(fd);
  return true;
}

void DebugLog::Write(std::u16string_view message) {
  std::lock_guard lock(mutex_);
  int fd = fd_.load();
  if (fd < 0) return;
  platform::LocalTime now = clock_->Now();
  uint64_t memory = availableMemory_ ? availableMemory_() : 0;
  LineBuffer line;
  size_t length = platform::Format(line, u"%02d:%02d:%02d \t%d \t", now.hour, now.minute, now.second, memory);
  length = FinishLine(line, length, message);
  LineBytes bytes;
  WriteAll(fd, bytes.data(), EncodeUtf16Le(line, length, bytes));
}

void DebugLog::Close() {
  if (!IsOpen()) return;
  Write(u"quit");
  std::lock_guard lock(mutex_);
  int fd = fd_.exchange(-1);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
  clock_ = nullptr;
}

void WriteTimedLine(platform::BufferedFile& file, const platform::LocalTime& now, std::u16string_view message) {
  LineBuffer line;
  size_t length = platform::Format(line, u"%02d:%02d:%02d \t", now.hour, now.minute, now.second);
  length = FinishLine(line, length, message);
  LineBytes bytes;
  file.Write(bytes.data(), EncodeUtf16Le(line, length, bytes));
}

DebugLog& ProcessLog() {
  static DebugLog log;
  return log;
}

}  // namespace mivo

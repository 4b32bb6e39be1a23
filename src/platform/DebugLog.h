// The program's one diagnostic channel: "mivo.log" in the program folder, UTF-16LE with a byte order
// mark, one line per event as "hh:mm:ss \t<available memory> \t<message>\r\n". Nothing in the program
// reads it; it exists so that a user can send it back. The log is process-wide (worker threads write
// to it too) and is the program's only mutable global; the class itself can be instantiated, so
// tests can keep logs of their own.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string_view>

#include "platform/BufferedFile.h"
#include "platform/Clock.h"
#include "platform/Format.h"

namespace mivo {

// Bytes of physical memory available right now (MemAvailable of /proc/meminfo, else the free RAM
// that sysinfo reports).
uint64_t AvailablePhysicalMemory();

class DebugLog {
 public:
  using MemoryProbe = std::function<uint64_t()>;

  // The sizes of the formatting buffers: a message is cut to 255 characters, a whole line to 259
  // (its "\r\n" kept, so a long line never runs into the next one).
  static constexpr size_t kMessageCapacity = 256;
  static constexpr size_t kLineCapacity = 260;

  DebugLog() = default;
  ~DebugLog();
  DebugLog(const DebugLog&) = delete;
  DebugLog& operator=(const DebugLog&) = delete;

  // Creates the file anew and writes the byte order mark. A file that another running program holds
  // open is left alone, as is one that cannot be created: the log then stays closed and every write
  // is skipped. `clock` must stay alive until Close.
  bool Open(const std::filesystem::path& hostFile, const platform::Clock& clock,
            MemoryProbe availableMemory = AvailablePhysicalMemory);
  bool IsOpen() const { return fd_.load() >= 0; }
  // Appends one line with `message` (cut to fit the line buffer). Thread-safe.
  void Write(std::u16string_view message);
  // Writes the last line, "quit", syncs and closes. Nothing happens on a closed log.
  void Close();

  // The DebugOn setting, mirrored here for code that has no AppState at hand; off when opened.
  void SetDebugOn(bool on) { debugOn_.store(on); }
  bool DebugOn() const { return debugOn_.load(); }

 private:
  std::mutex mutex_;
  std::atomic<int> fd_{-1};
  std::atomic<bool> debugOn_{false};
  const platform::Clock* clock_ = nullptr;
  MemoryProbe availableMemory_;
};

// One line in the log's layout without the memory column ("hh:mm:ss \t<message>\r\n", UTF-16LE),
// for a diagnostic file of its own such as the album-flow renderer's.
void WriteTimedLine(platform::BufferedFile& file, const platform::LocalTime& now, std::u16string_view message);

// The log of this process.
DebugLog& ProcessLog();

// One formatted line to the process's log ("%s" arguments are data: a "%" inside them is written as
// it stands). Formatting happens on the stack; a closed log costs one test.
template <class... A>
void LogLine(std::u16string_view format, const A&... args) {
  DebugLog& log = ProcessLog();
  if (!log.IsOpen()) return;
  std::array<char16_t, DebugLog::kMessageCapacity> message;
  size_t length = platform::Format(message, format, args...);
  log.Write(std::u16string_view(message.data(), length));
}

// A line written only while the DebugOn setting is on, as nearly every line of the program is.
template <class... A>
void DebugLine(std::u16string_view format, const A&... args) {
  if (ProcessLog().DebugOn()) LogLine(format, args...);
}

}  // namespace mivo

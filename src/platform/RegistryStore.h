// The registry's shared state behind the Registry and its key handles: the three hives, their
// files and the change watches, all under one lock. Keys are named by their root and path, and every
// call looks the key up again, so a handle whose key was deleted meets ERROR_KEY_DELETED instead of
// freed memory.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/Diagnostics.h"
#include "platform/RegistryTree.h"
#include "platform/RegistryTypes.h"
#include "platform/RegistryWatchList.h"

namespace mivo::platform {

class RegistryStore {
 public:
  using KeyPath = std::span<const std::u16string>;

  // Loads "<root name>.reg" of each root from `folder`; an absent file is an empty hive.
  RegistryStore(std::filesystem::path folder, const Diagnostics& diagnostics);
  RegistryStore(const RegistryStore&) = delete;
  RegistryStore& operator=(const RegistryStore&) = delete;

  long CreateKey(RegistryRoot root, KeyPath path, bool* created);
  long OpenKey(RegistryRoot root, KeyPath path) const;
  long DeleteKey(RegistryRoot root, KeyPath path);

  // These act on a key that was opened before, so its absence means it was deleted since.
  long GetValue(RegistryRoot root, KeyPath path, std::u16string_view name, RegistryValue& value) const;
  long SetValue(RegistryRoot root, KeyPath path, std::u16string_view name, uint32_t type,
                std::span<const uint8_t> data);
  long DeleteValue(RegistryRoot root, KeyPath path, std::u16string_view name);
  long SubKeyNames(RegistryRoot root, KeyPath path, std::vector<std::u16string>& names) const;

  // Writes the hive atomically when it changed since it was last written. A hive whose reading
  // reported problems is first kept beside itself as "<name>.reg.bad" (one copy, replaced by the next
  // such hive), with a notice; if that copy cannot be made, the hive is not rewritten.
  // Inside a turn opened on this thread (BeginTurn), the write waits for the turn's end instead.
  long Flush(RegistryRoot root);
  void FlushChanged();
  // A turn of the message loop, on the thread that runs it: the flushes asked for on that thread
  // meanwhile are gathered, and EndTurn of the outermost turn writes each hive they named once.
  // Flushes from other threads are written at once, as outside a turn.
  void BeginTurn();
  void EndTurn();
  // For a process that must end now: writes the hive as it stands in memory, changed or not, the same
  // way, waiting at most `patience` for a thread that holds the registry. ERROR_BUSY when that ran out.
  long WriteNow(RegistryRoot root, std::chrono::milliseconds patience);

  uint64_t AddWatch(RegistryWatch watch);
  void RemoveWatch(uint64_t id);

 private:
  struct Hive {
    RegistryKeyNode tree;
    std::filesystem::path file;
    uint64_t changes = 0;
    uint64_t flushedChanges = 0;
    bool writable = true;     // false when a file that exists could not be read: never overwrite it
    std::optional<std::string> damaged;  // the file as read when that reported problems, until set aside
    std::timed_mutex flushMutex;  // keeps writes of one hive in order without holding the registry lock
    bool flushAtTurnEnd = false;
  };

  Hive& HiveOf(RegistryRoot root) { return hives_[static_cast<size_t>(root)]; }
  const Hive& HiveOf(RegistryRoot root) const { return hives_[static_cast<size_t>(root)]; }
  void Load(RegistryRoot root);
  // `patience`: none waits as long as it takes.
  long Write(RegistryRoot root, bool evenUnchanged, std::optional<std::chrono::milliseconds> patience);
  bool SetAside(RegistryRoot root, const std::string& damaged);
  void ReportKeyDeleted(RegistryRoot root, std::vector<std::u16string>& path, const RegistryKeyNode& key) const;

  std::filesystem::path folder_;
  const Diagnostics& diagnostics_;
  mutable std::timed_mutex mutex_;
  std::array<Hive, 3> hives_;
  RegistryWatchList watches_;
  std::thread::id turnThread_;
  int turnDepth_ = 0;
};

}  // namespace mivo::platform

// The handheld's file system on a host folder. Device paths are absolute and use backslashes
// ("\Storage Card\Music\a.mp3"); the root is the empty path. As on the handheld, a name is matched
// without regard to case when the exact name is absent.
#pragma once

#include <dirent.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/BufferedFile.h"
#include "platform/Diagnostics.h"

namespace mivo::platform {

inline constexpr uint32_t FILE_ATTRIBUTE_HIDDEN = 0x02;
inline constexpr uint32_t FILE_ATTRIBUTE_DIRECTORY = 0x10;
// The entry is a link to what its other attributes describe.
inline constexpr uint32_t FILE_ATTRIBUTE_REPARSE_POINT = 0x400;

struct FindData {
  std::u16string name;
  uint32_t attributes = 0;
  uint64_t size = 0;  // bytes of a file when the enumeration was asked for sizes; else 0

  bool IsDirectory() const { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
  bool IsHidden() const { return (attributes & FILE_ATTRIBUTE_HIDDEN) != 0; }
  bool IsLink() const { return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }
};

// A library scan enumerates tens of thousands of files and needs only names and attributes, which
// the host gives without a stat per file; sizes cost one each and are fetched only on request.
enum class FindDetail : uint8_t { NamesAndAttributes, WithSizes };

class DeviceFileSystem {
 public:
  // Find-first/find-next over one folder. Entries come in the host's order; "." and ".." are not
  // returned; names the device could not show (bytes that are not UTF-8, a backslash) are skipped
  // and reported. A Finder must not outlive the Diagnostics of the file system that made it.
  class Finder {
   public:
    Finder() = default;
    // False when the folder could not be opened (missing, not a folder, no access).
    bool IsOpen() const { return directory_ != nullptr; }
    // Fills `entry` with the next matching entry; false at the end. `entry` is reused, so a loop
    // with one FindData allocates nothing for names that fit its capacity.
    bool Next(FindData& entry);

   private:
    friend class DeviceFileSystem;
    struct DirCloser {
      void operator()(DIR* directory) const { ::closedir(directory); }
    };
    bool Accept(const struct dirent& host, FindData& entry);
    bool DecodeName(std::string_view hostName, FindData& entry);
    bool Matches(std::u16string_view name) const;
    void ReportSkipped(std::string_view hostName, const char* why) const;

    std::unique_ptr<DIR, DirCloser> directory_;
    std::u16string pattern_;  // lower-cased last component of the pattern
    bool matchesAll_ = false;
    bool withSizes_ = false;
    std::filesystem::path hostFolder_;
    const Diagnostics* diagnostics_ = nullptr;
  };

  DeviceFileSystem(std::filesystem::path hostRoot, Diagnostics& diagnostics);

  const std::filesystem::path& HostRoot() const { return hostRoot_; }

  // Host path for a device path. Backslashes and slashes both separate; "." is ignored and ".."
  // climbs, but never above the root; the path ends at an embedded NUL as a C string would. Each
  // existing component is matched without regard to case when the exact name is absent; missing
  // components are taken as written.
  std::filesystem::path HostPath(std::u16string_view devicePath) const;
  // Device path for a host path inside the root ("" for the root itself); nullopt when it lies
  // outside the root or has a name the device could not show.
  std::optional<std::u16string> DevicePath(const std::filesystem::path& hostPath) const;

  bool Exists(std::u16string_view devicePath) const;
  bool IsDirectory(std::u16string_view devicePath) const;
  // nullopt for a missing path or a folder.
  std::optional<uint64_t> FileSize(std::u16string_view devicePath) const;

  // Deletes a file (not a folder).
  bool Delete(std::u16string_view devicePath);
  // Deletes an empty folder.
  bool RemoveDirectory(std::u16string_view devicePath);
  // Renames a file or folder; fails when the target exists.
  bool Move(std::u16string_view from, std::u16string_view to);
  // Copies a file; fails when the target exists. A failed copy leaves no partial target.
  bool CopyNoOverwrite(std::u16string_view from, std::u16string_view to);
  // Creates one folder; false when it already exists or its parent is missing.
  bool CreateDirectory(std::u16string_view devicePath);

  BufferedFile OpenFile(std::u16string_view devicePath, const char* mode) const;
  // Replaces the whole file atomically: readers see the old bytes or the new ones, never a mix.
  // The folder must exist.
  bool ReplaceFile(std::u16string_view devicePath, std::span<const uint8_t> bytes);
  bool ReplaceFile(std::u16string_view devicePath, std::string_view bytes);

  // `pattern` is a device path whose last component may hold * and ? ("\Storage Card\Music\*",
  // "\A\*.mp3"), matched without regard to case; "*.*" matches every name, as on the handheld.
  Finder Find(std::u16string_view pattern, FindDetail detail = FindDetail::NamesAndAttributes) const;

 private:
  std::filesystem::path hostRoot_;
  Diagnostics* diagnostics_;
};

}  // namespace mivo::platform

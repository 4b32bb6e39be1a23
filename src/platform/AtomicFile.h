// Whole-file writes that a crash or power cut cannot tear: the bytes go to a temporary file beside
// the target, are synced, and the temporary file is renamed over the target.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string_view>

namespace mivo::platform {

// Writes a file piece by piece; nothing is visible under the target name until Commit succeeds.
// Destroying an uncommitted writer removes the temporary file and leaves the target as it was.
class AtomicFileWriter {
 public:
  explicit AtomicFileWriter(std::filesystem::path target);
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  bool IsOpen() const { return file_ != nullptr; }
  bool Write(const void* data, size_t size);
  bool Write(std::string_view bytes) { return Write(bytes.data(), bytes.size()); }
  // Flushes, syncs, renames into place and syncs the folder. False (and no change) on any failure,
  // including an earlier failed Write. A target that is a plain file holding the very same bytes is
  // left as it is (the temporary file is removed): the result is the same without a wait for the disk.
  bool Commit();

 private:
  void Discard();

  std::filesystem::path target_;
  std::filesystem::path temporary_;
  std::FILE* file_ = nullptr;
  bool failed_ = false;
};

bool ReplaceFileAtomically(const std::filesystem::path& target, std::span<const uint8_t> bytes);
bool ReplaceFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// Removes from `folder` the temporary files that writers of processes no longer running left behind
// (a kill or power cut between writing and renaming). Temporaries of live processes, and anything
// not named as a writer names them, stay. Returns how many were removed.
size_t RemoveStaleTemporaries(const std::filesystem::path& folder);

}  // namespace mivo::platform

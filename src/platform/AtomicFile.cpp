/*
 * Writes each whole file through a stdio stream on a temporary beside the target and renames that
 * temporary over the target. Before renaming, the written bytes are compared with the target's, so
 * an unchanged file costs no sync. Write may be called any number of times, then Commit once; a
 * writer that is destroyed first removes its temporary. Temporaries carry the writer's process id,
 * so RemoveStaleTemporaries can delete those whose process is gone.
 */
#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace mivo::platform {

namespace {

constexpr std::string_view kTemporaryMark = ".tmp-";

// "<target>.tmp-<process id>-<counter>": the process id tells, after a crash, whose it was.
std::filesystem::path TemporaryNameFor(const std::filesystem::path& target) {
  // Atomic, so two writers in one process, even on different threads, never get the same name for
  // the same target.
  static std::atomic<unsigned> counter{0};
  std::string suffix =
      std::string(kTemporaryMark) + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
  std::filesystem::path temporary = target;
  temporary += suffix;
  return temporary;
}

void SyncFolderOf(const std::filesystem::path& target) {
  std::filesystem::path folder = target.parent_path();
  // A bare file name has no parent path; its folder is the current one.
  if (folder.empty()) folder = ".";
  // Syncing the folder makes the rename itself durable. The rename has already happened, so a
  // folder that cannot be opened is passed over.
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The process id in a temporary's name; none for a name TemporaryNameFor does not make.
std::optional<pid_t> WriterOf(std::string_view name) {
  const size_t mark = name.rfind(kTemporaryMark);
  // A mark at position 0 leaves no target part, so the name cannot have come from
  // TemporaryNameFor.
  if (mark == std::string_view::npos || mark == 0) return std::nullopt;
  std::string_view rest = name.substr(mark + kTemporaryMark.size());
  const size_t dash = rest.find('-');
  // For "list.m3u.tmp-412-3", rest is "412-3" and dash is 3. An empty pid or an empty counter is
  // rejected.
  if (dash == std::string_view::npos || dash == 0 || dash + 1 == rest.size()) return std::nullopt;
  const std::string_view counter = rest.substr(dash + 1);
  if (counter.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  pid_t pid = 0;
  // Only the pid digits are parsed, and the parse must end exactly at the dash, so "41x-3" yields
  // nothing.
  auto [end, error] = std::from_chars(rest.data(), rest.data() + dash, pid);
  if (error != std::errc() || end != rest.data() + dash || pid <= 0) return std::nullopt;
  return pid;
}

// EPERM means the process exists under another user; it counts as running and its temporaries are
// kept.
bool IsRunning(pid_t pid) { return ::kill(pid, 0) == 0 || errno != ESRCH; }

// Reads exactly `size` bytes at `offset`.
bool ReadAt(int fd, char* buffer, size_t size, off_t offset) {
  while (size > 0) {
    const ssize_t got = ::pread(fd, buffer, size, offset);
    // A read of 0 bytes means the file ended before `size` bytes, which counts as failure. EINTR
    // retries.
    if (got <= 0) {
      if (got < 0 && errno == EINTR) continue;
      return false;
    }
    buffer += got;
    size -= static_cast<size_t>(got);
    offset += got;
  }
  return true;
}

// Whether the target is a plain file of `size` bytes equal to ours: then replacing it would cost a
// sync and change nothing. `ours(at, n)` gives our n bytes from offset at (null when they cannot
// be had).
template <typename Ours>
bool TargetHolds(const std::filesystem::path& target, off_t size, Ours ours) {
  struct stat present {};
  // lstat, so a symbolic link never counts as holding the bytes and is replaced. A size mismatch
  // settles the question without reading anything.
  if (::lstat(target.c_str(), &present) != 0 || !S_ISREG(present.st_mode) || present.st_size != size) return false;
  const int targetFd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (targetFd < 0) return false;
  constexpr size_t kChunk = 1 << 16;
  std::string theirs(kChunk, '\0');
  bool same = true;
  // The loop compares in 64 KiB chunks and stops at the first difference. For 150000 bytes the
  // chunks are 65536, 65536 and 18928.
  for (off_t at = 0; same && at < size; at += static_cast<off_t>(kChunk)) {
    const size_t n = static_cast<size_t>(std::min<off_t>(static_cast<off_t>(kChunk), size - at));
    const char* mine = ours(at, n);
    same = mine != nullptr && ReadAt(targetFd, theirs.data(), n, at) && std::memcmp(mine, theirs.data(), n) == 0;
  }
  ::close(targetFd);
  return same;
}

// The same for the bytes written (and flushed) to `fd`.
bool TargetHoldsTheSame(const std::filesystem::path& target, int fd) {
  struct stat written {};
  if (::fstat(fd, &written) != 0) return false;
  // Sized to TargetHolds' chunk, which n never exceeds.
  std::string ours(size_t{1} << 16, '\0');
  return TargetHolds(target, written.st_size,
                     [&](off_t at, size_t n) { return ReadAt(fd, ours.data(), n, at) ? ours.data() : nullptr; });
}

// The same for bytes in memory, which need no temporary at all to be compared.
bool TargetHoldsTheSame(const std::filesystem::path& target, std::string_view bytes) {
  // The bytes are all in memory, so each chunk is just a pointer into them.
  return TargetHolds(target, static_cast<off_t>(bytes.size()),
                     [&](off_t at, size_t) { return bytes.data() + at; });
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(std::filesystem::path target)
    : target_(std::move(target)), temporary_(TemporaryNameFor(target_)) {
  // On glibc, "e" opens with O_CLOEXEC. If fopen fails, file_ stays null and both Write and Commit
  // return false.
  file_ = std::fopen(temporary_.c_str(), "w+be");  // read back to compare with the target
}

AtomicFileWriter::~AtomicFileWriter() { Discard(); }

bool AtomicFileWriter::Write(const void* data, size_t size) {
  if (!file_ || failed_) return false;
  // failed_ is sticky: once a write fails, every later Write and Commit fails.
  if (size != 0 && std::fwrite(data, 1, size, file_) != size) failed_ = true;
  return !failed_;
}

bool AtomicFileWriter::Commit() {
  if (!file_) return false;
  bool ok = !failed_ && std::fflush(file_) == 0;
  // When the target already holds these bytes, Discard removes the temporary and the target is
  // left untouched.
  if (ok && TargetHoldsTheSame(target_, ::fileno(file_))) {
    Discard();
    return true;
  }
  ok = ok && ::fsync(::fileno(file_)) == 0;
  // fclose is evaluated first, so the stream is closed even when an earlier step failed.
  ok = (std::fclose(file_) == 0) && ok;
  file_ = nullptr;
  // The temporary lies in the target's folder, so this rename stays on one file system.
  if (ok) ok = std::rename(temporary_.c_str(), target_.c_str()) == 0;
  if (!ok) {
    std::error_code ignored;
    std::filesystem::remove(temporary_, ignored);
    return false;
  }
  SyncFolderOf(target_);
  return true;
}

void AtomicFileWriter::Discard() {
  // After a Commit file_ is null, so the destructor's call does nothing.
  if (!file_) return;
  std::fclose(file_);
  file_ = nullptr;
  std::error_code ignored;
  std::filesystem::remove(temporary_, ignored);
}

bool ReplaceFileAtomically(const std::filesystem::path& target, std::span<const uint8_t> bytes) {
  return ReplaceFileAtomically(target, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool ReplaceFileAtomically(const std::filesystem::path& target, std::string_view bytes) {
  // This check runs before any temporary is created.
  if (TargetHoldsTheSame(target, bytes)) return true;
  AtomicFileWriter writer(target);
  return writer.Write(bytes) && writer.Commit();
}

size_t RemoveStaleTemporaries(const std::filesystem::path& folder) {
  size_t removed = 0;
  std::error_code error;
  // A folder that cannot be read sets the error code and yields no entries, so 0 is returned.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    const std::optional<pid_t> writer = WriterOf(name);
    // The running process's own temporaries may still be in use by a writer, so they are skipped.
    if (!writer || *writer == ::getpid() || IsRunning(*writer)) continue;
    std::error_code ignored;
    // Only plain files are removed, never links or folders that happen to carry such a name.
    if (entry.is_regular_file(ignored) && !entry.is_symlink(ignored) && std::filesystem::remove(entry.path(), ignored))
      ++removed;
  }
  return removed;
}

}  // namespace mivo::platform

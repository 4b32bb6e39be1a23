/*
 * Maps backslash device paths onto a host folder and carries out the handheld's file operations
 * there with POSIX calls. Each public operation first turns its device path into a host path
 * through HostPath, which splits it into components, tries the exact spelling with one lstat and
 * only then scans folders for a name that differs in case. Operations that change the file system
 * refuse a path with no components, so the root itself is never deleted, moved, created or
 * replaced. Find splits a pattern into folder and name pattern and gives a Finder an open
 * directory stream; Finder::Next reads, decodes and filters entries and reports skipped names to
 * the shared Diagnostics.
 */
#include "platform/DeviceFileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/CaseFold.h"
#include "platform/Text.h"

namespace mivo::platform {
namespace {

namespace fs = std::filesystem;

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

// A device path ends where a C string would.
std::u16string_view UpToNul(std::u16string_view path) { return path.substr(0, path.find(u'\0')); }

// The components of a device path with "." dropped and ".." applied, never climbing above the root.
std::vector<std::u16string_view> SplitDevicePath(std::u16string_view path) {
  std::vector<std::u16string_view> components;
  path = UpToNul(path);
  size_t start = 0;
  // `<=` lets the component after the last separator be seen; "\A\.\B\..\C" yields "", "A", ".",
  // "B", "..", "C" and ends as [A, C].
  while (start <= path.size()) {
    size_t end = start;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    const std::u16string_view component = path.substr(start, end - start);
    // A ".." with nothing to pop is dropped, so "\..\..\x" gives just [x] and no path reaches
    // above the host root.
    if (component == u"..") {
      if (!components.empty()) components.pop_back();
    } else if (!component.empty() && component != u".") {
      components.push_back(component);
    }
    start = end + 1;
  }
  return components;
}

// lstat, not stat: a dangling link counts as an existing entry here, unlike in StatFollowing.
bool EntryExists(const fs::path& hostPath) {
  struct stat status {};
  return ::lstat(hostPath.c_str(), &status) == 0;
}

bool StatFollowing(const fs::path& hostPath, struct stat& status) { return ::stat(hostPath.c_str(), &status) == 0; }

// Used only when readdir's d_type is DT_UNKNOWN and the entry must be asked directly whether it is
// a link.
bool IsLinkAt(int folder, const char* name) {
  struct stat status {};
  return ::fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(status.st_mode);
}

// The name in `folder` that equals `name` without regard to case, if any.
std::optional<std::string> FindNameNoCase(const fs::path& folder, std::u16string_view name) {
  // The first match in readdir order wins when several host names differ only in case; names that
  // are not valid UTF-8 are never matched. The host's own bytes are returned.
  DIR* directory = ::opendir(folder.c_str());
  if (directory == nullptr) return std::nullopt;
  std::optional<std::string> found;
  while (const dirent* entry = ::readdir(directory)) {
    const std::optional<std::u16string> decoded = text::FromUtf8Strict(entry->d_name);
    if (decoded && text::EqualsNoCase(*decoded, name)) {
      found = entry->d_name;
      break;
    }
  }
  ::closedir(directory);
  return found;
}

// "/data/dev/" normalizes with an empty filename and becomes "/data/dev", so lexically_relative in
// DevicePath and path comparisons see one spelling; "/" itself is kept. A failed absolute() falls
// back to the path as given.
fs::path NormalRoot(const fs::path& hostRoot) {
  std::error_code error;
  fs::path root = fs::absolute(hostRoot, error);
  if (error) root = hostRoot;
  root = root.lexically_normal();
  if (!root.has_filename() && root != root.root_path()) root = root.parent_path();
  return root;
}

// Copies the bytes of one open file to another.
bool CopyBytes(int from, int to) {
  char chunk[65536];
  for (;;) {
    const ssize_t got = ::read(from, chunk, sizeof chunk);
    if (got == 0) return true;
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // write may take fewer bytes than asked; the loop resumes at the offset until the chunk is
    // out. EINTR is retried, and a zero write counts as failure so the loop cannot spin.
    for (ssize_t written = 0; written < got;) {
      const ssize_t put = ::write(to, chunk + written, static_cast<size_t>(got - written));
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) return false;
      written += put;
    }
  }
}

bool CopyHostFileNoOverwrite(const fs::path& from, const fs::path& to) {
  // O_NONBLOCK: a FIFO is looked at, not waited on, and then refused as no regular file.
  const int source = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (source < 0) return false;
  struct stat status {};
  if (::fstat(source, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(source);
    return false;
  }
  // O_EXCL makes creation fail when anything already has the target's name, which is the
  // no-overwrite rule. Only the permission bits of the source are kept.
  const int target = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, status.st_mode & 0777);
  if (target < 0) {
    ::close(source);
    return false;
  }
  bool copied = CopyBytes(source, target);
  // A write error may surface only at close, so the target's close decides success as well.
  copied = ::close(target) == 0 && copied;
  ::close(source);
  // A failed copy removes its partial target.
  if (!copied) ::unlink(to.c_str());
  return copied;
}

// rename() that refuses to replace an existing target.
bool RenameNoReplace(const fs::path& from, const fs::path& to) {
  // RENAME_NOREPLACE lets the kernel check and rename in one step.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // EXDEV: source and target are on different file systems. The copy accepts only regular files,
  // so a folder cannot be moved between them.
  if (errno == EXDEV) {
    // Another file system: a file is copied and the original removed, as a move between volumes does.
    return CopyHostFileNoOverwrite(from, to) && ::unlink(from.c_str()) == 0;
  }
  // EINVAL or ENOSYS means the flag itself is not supported; any other errno is a real failure.
  if (errno != EINVAL && errno != ENOSYS) return false;
  // The file system cannot rename without replacing: check first.
  return !EntryExists(to) && ::rename(from.c_str(), to.c_str()) == 0;
}

// Printable ASCII is kept and every other byte becomes \xHH (a tab gives "\x09"), so a report
// stays on one printable line; hex[5] holds the four characters and the NUL.
std::string EscapedHostName(std::string_view name) {
  std::string escaped;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      escaped.push_back(c);
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      escaped += hex;
    }
  }
  return escaped;
}

// * matches any run of code units, ? exactly one; `pattern` is lower-cased already.
bool WildcardMatch(std::u16string_view name, std::u16string_view pattern) {
  size_t n = 0;
  size_t p = 0;
  size_t starAt = std::u16string_view::npos;
  size_t resumeAt = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == u'?' || pattern[p] == text::ToLower(name[n]))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == u'*') {
      starAt = p++;
      resumeAt = n;
    } else if (starAt != std::u16string_view::npos) {
      p = starAt + 1;
      n = ++resumeAt;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  return p == pattern.size();
}

}  // namespace

DeviceFileSystem::DeviceFileSystem(std::filesystem::path hostRoot, Diagnostics& diagnostics)
    : hostRoot_(NormalRoot(hostRoot)), diagnostics_(&diagnostics) {}

std::filesystem::path DeviceFileSystem::HostPath(std::u16string_view devicePath) const {
  const std::vector<std::u16string_view> components = SplitDevicePath(devicePath);
  fs::path exact = hostRoot_;
  for (const std::u16string_view component : components) exact /= text::ToUtf8(component);
  // Fast path: the root, or a path spelled as on the host, costs one lstat and no folder scans.
  if (components.empty() || EntryExists(exact)) return exact;

  // Some name differs in case from the host's: resolve one component at a time.
  fs::path resolved = hostRoot_;
  bool resolving = true;
  for (const std::u16string_view component : components) {
    const std::string name = text::ToUtf8(component);
    // The exact name is tried before the folder is scanned.
    if (resolving && !EntryExists(resolved / name)) {
      const std::optional<std::string> hostName = FindNameNoCase(resolved, component);
      if (hostName) {
        resolved /= *hostName;
        continue;
      }
      // "\music\New\a.mp3" over a host holding "Music" but no "New" gives root/Music/New/a.mp3.
      resolving = false;  // below a missing folder nothing exists to match
    }
    resolved /= name;
  }
  return resolved;
}

std::optional<std::u16string> DeviceFileSystem::DevicePath(const std::filesystem::path& hostPath) const {
  // A host path outside the root begins with "..", and lexically_relative gives an empty path when
  // none can be formed. The root itself gives ".", which is skipped below and yields "".
  const fs::path relative = NormalRoot(hostPath).lexically_relative(hostRoot_);
  if (relative.empty()) return std::nullopt;
  std::u16string devicePath;
  for (const fs::path& component : relative) {
    const std::string& name = component.native();
    if (name == "..") return std::nullopt;
    if (name.empty() || name == ".") continue;
    std::optional<std::u16string> decoded = text::FromUtf8Strict(name);
    // A backslash inside a host name would be read back as a separator, so such a path has no
    // device form.
    if (!decoded || decoded->find(u'\\') != std::u16string::npos) return std::nullopt;
    devicePath += u'\\';
    devicePath += *decoded;
  }
  return devicePath;
}

bool DeviceFileSystem::Exists(std::u16string_view devicePath) const {
  struct stat status {};
  // stat follows links, so a dangling link does not exist here although HostPath resolves to it.
  return StatFollowing(HostPath(devicePath), status);
}

bool DeviceFileSystem::IsDirectory(std::u16string_view devicePath) const {
  struct stat status {};
  return StatFollowing(HostPath(devicePath), status) && S_ISDIR(status.st_mode);
}

std::optional<uint64_t> DeviceFileSystem::FileSize(std::u16string_view devicePath) const {
  struct stat status {};
  // Anything that is not a folder has a size, special files included.
  if (!StatFollowing(HostPath(devicePath), status) || S_ISDIR(status.st_mode)) return std::nullopt;
  return static_cast<uint64_t>(status.st_size);
}

bool DeviceFileSystem::Delete(std::u16string_view devicePath) {
  // unlink fails on a folder, so only files are deleted.
  return !SplitDevicePath(devicePath).empty() && ::unlink(HostPath(devicePath).c_str()) == 0;
}

bool DeviceFileSystem::RemoveDirectory(std::u16string_view devicePath) {
  return !SplitDevicePath(devicePath).empty() && ::rmdir(HostPath(devicePath).c_str()) == 0;
}

bool DeviceFileSystem::Move(std::u16string_view from, std::u16string_view to) {
  if (SplitDevicePath(from).empty() || SplitDevicePath(to).empty()) return false;
  const fs::path source = HostPath(from);
  fs::path target = HostPath(to);
  // When `to` differs from `from` only in case, HostPath(to) resolves to the source's existing
  // host name and both paths are equal.
  if (target == source) {
    // A change of letter case only: the target name resolved to the source itself.
    target = target.parent_path() / text::ToUtf8(SplitDevicePath(to).back());
    // An identical spelling succeeds with nothing to do.
    return target == source || ::rename(source.c_str(), target.c_str()) == 0;
  }
  return RenameNoReplace(source, target);
}

bool DeviceFileSystem::CopyNoOverwrite(std::u16string_view from, std::u16string_view to) {
  if (SplitDevicePath(to).empty()) return false;
  return CopyHostFileNoOverwrite(HostPath(from), HostPath(to));
}

bool DeviceFileSystem::CreateDirectory(std::u16string_view devicePath) {
  // The 0777 mode is still reduced by the process umask.
  return !SplitDevicePath(devicePath).empty() && ::mkdir(HostPath(devicePath).c_str(), 0777) == 0;
}

BufferedFile DeviceFileSystem::OpenFile(std::u16string_view devicePath, const char* mode) const {
  const fs::path hostPath = HostPath(devicePath);
  OpenFailure failure = OpenFailure::None;
  BufferedFile file = BufferedFile::Open(hostPath, mode, &failure);
  // Only a refusal of a special file is reported; other open failures are not reported here.
  if (failure == OpenFailure::SpecialFile) {
    diagnostics_->Report("skipped " + EscapedHostName(hostPath.string()) + ": not a regular file");
  }
  return file;
}

bool DeviceFileSystem::ReplaceFile(std::u16string_view devicePath, std::span<const uint8_t> bytes) {
  if (SplitDevicePath(devicePath).empty()) return false;
  return ReplaceFileAtomically(HostPath(devicePath), bytes);
}

bool DeviceFileSystem::ReplaceFile(std::u16string_view devicePath, std::string_view bytes) {
  return ReplaceFile(devicePath, std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

DeviceFileSystem::Finder DeviceFileSystem::Find(std::u16string_view pattern, FindDetail detail) const {
  pattern = UpToNul(pattern);
  // "\Music\*.MP3" splits into folder "\Music\" and name pattern "*.MP3"; a pattern without
  // separator searches the root.
  size_t lastSeparator = pattern.size();
  while (lastSeparator > 0 && !IsSeparator(pattern[lastSeparator - 1])) --lastSeparator;
  const std::u16string_view namePattern = pattern.substr(lastSeparator);
  Finder finder;
  if (namePattern.empty()) return finder;  // "\Music\" names no entries
  finder.hostFolder_ = HostPath(pattern.substr(0, lastSeparator));
  // A failed opendir leaves directory_ null, so IsOpen is false and Next returns false at once.
  finder.directory_.reset(::opendir(finder.hostFolder_.c_str()));
  finder.pattern_ = text::ToLower(namePattern);
  // "*.*" also matches names without a dot, which WildcardMatch alone would refuse.
  finder.matchesAll_ = namePattern == u"*" || namePattern == u"*.*";
  finder.withSizes_ = detail == FindDetail::WithSizes;
  finder.diagnostics_ = diagnostics_;
  return finder;
}

bool DeviceFileSystem::Finder::Next(FindData& entry) {
  if (!directory_) return false;
  while (const dirent* host = ::readdir(directory_.get())) {
    if (Accept(*host, entry)) return true;
  }
  // The stream is closed at the end so further calls return false without touching it.
  directory_.reset();
  return false;
}

bool DeviceFileSystem::Finder::Accept(const dirent& host, FindData& entry) {
  const std::string_view hostName(host.d_name);
  if (hostName == "." || hostName == "..") return false;
  if (!DecodeName(hostName, entry) || !Matches(entry.name)) return false;

  // A host name starting with '.' is shown as hidden.
  entry.attributes = hostName.front() == '.' ? FILE_ATTRIBUTE_HIDDEN : 0;
  entry.size = 0;
  bool isDirectory = host.d_type == DT_DIR;
  bool isSpecial = host.d_type == DT_FIFO || host.d_type == DT_SOCK || host.d_type == DT_CHR || host.d_type == DT_BLK;
  const bool typeKnown = host.d_type == DT_DIR || host.d_type == DT_REG || isSpecial;
  // Links and DT_UNKNOWN need a stat to learn their type, and regular files need one for their
  // size; folders and special files known from d_type cost none.
  if (!typeKnown || (withSizes_ && !isDirectory && !isSpecial)) {
    // Links are followed: the handheld has none, so a link stands for what it points to. It is
    // marked, so that a walk can tell a folder's own path from a way round to it.
    struct stat status {};
    if (host.d_type == DT_LNK || (host.d_type == DT_UNKNOWN && IsLinkAt(::dirfd(directory_.get()), host.d_name))) {
      entry.attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
    }
    // Following the link; when this fails, as for a dangling link, the entry keeps the d_type
    // result and is returned as a plain file of size 0.
    if (::fstatat(::dirfd(directory_.get()), host.d_name, &status, 0) == 0) {
      isDirectory = S_ISDIR(status.st_mode);
      // After following, anything neither folder nor regular file counts as special.
      isSpecial = !isDirectory && !S_ISREG(status.st_mode);
      if (!isDirectory && withSizes_) entry.size = static_cast<uint64_t>(status.st_size);
    }
  }
  // The handheld knows only files and folders; a FIFO or a device among the songs could only make
  // a reader wait for ever.
  if (isSpecial) {
    ReportSkipped(hostName, "not a regular file");
    return false;
  }
  if (isDirectory) entry.attributes |= FILE_ATTRIBUTE_DIRECTORY;
  return true;
}

bool DeviceFileSystem::Finder::DecodeName(std::string_view hostName, FindData& entry) {
  entry.name.resize(hostName.size());
  bool ascii = true;
  // ASCII names are widened byte by byte into the reused string, avoiding a decode and an
  // allocation for the common case.
  for (size_t i = 0; i < hostName.size(); ++i) {
    const auto byte = static_cast<uint8_t>(hostName[i]);
    ascii = ascii && byte < 0x80;
    entry.name[i] = byte;
  }
  if (!ascii) {
    std::optional<std::u16string> decoded = text::FromUtf8Strict(hostName);
    if (!decoded) {
      ReportSkipped(hostName, "its name is not UTF-8");
      return false;
    }
    entry.name = std::move(*decoded);
  }
  if (entry.name.find(u'\\') != std::u16string::npos) {
    ReportSkipped(hostName, "its name holds a backslash");
    return false;
  }
  return true;
}

bool DeviceFileSystem::Finder::Matches(std::u16string_view name) const {
  return matchesAll_ || WildcardMatch(name, pattern_);
}

// diagnostics_ is null for a default-constructed Finder.
void DeviceFileSystem::Finder::ReportSkipped(std::string_view hostName, const char* why) const {
  if (diagnostics_ == nullptr) return;
  diagnostics_->Report("skipped " + EscapedHostName(hostFolder_.string()) + "/" + EscapedHostName(hostName) + ": " +
                       why);
}

}  // namespace mivo::platform

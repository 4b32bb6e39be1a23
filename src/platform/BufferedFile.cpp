#include "platform/BufferedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace mivo::platform {

namespace {

// The open(2) flags of an fopen mode ("rb", "wb", "a+", "r+e", ...); -1 for a mode fopen refuses.
int OpenFlagsOf(std::string_view mode) {
  if (mode.empty()) return -1;
  const bool update = mode.find('+') != std::string_view::npos;
  int flags = O_CLOEXEC | O_NONBLOCK;
  if (mode.find('x') != std::string_view::npos) flags |= O_EXCL;
  switch (mode.front()) {
    case 'r': return flags | (update ? O_RDWR : O_RDONLY);
    case 'w': return flags | (update ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
    case 'a': return flags | (update ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
    default: return -1;
  }
}

}  // namespace

BufferedFile BufferedFile::Open(const std::filesystem::path& hostPath, const char* mode, OpenFailure* failure) {
  OpenFailure ignored;
  OpenFailure& why = failure ? *failure : ignored;
  why = OpenFailure::Failed;
  const int flags = mode ? OpenFlagsOf(mode) : -1;
  if (flags < 0 || hostPath.empty()) return {};
  // O_NONBLOCK: opening a FIFO would otherwise wait for a writer (or a reader) that may never come.
  const int fd = ::open(hostPath.c_str(), flags, 0666);
  if (fd < 0) {
    // A FIFO opened for writing without a reader answers ENXIO: it is no file either.
    if (errno == ENXIO) why = OpenFailure::SpecialFile;
    return {};
  }
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    // Linux lets a folder be opened for reading; the handheld does not, and reading it only fails.
    why = status.st_mode == 0 ? OpenFailure::Failed
          : S_ISDIR(status.st_mode) ? OpenFailure::Folder
                                    : OpenFailure::SpecialFile;
    ::close(fd);
    return {};
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* stream = ::fdopen(fd, mode);
  if (stream == nullptr) {
    ::close(fd);
    return {};
  }
  why = OpenFailure::None;
  return BufferedFile(stream);
}

size_t BufferedFile::Read(void* buffer, size_t size) {
  if (!file_ || buffer == nullptr || size == 0) return 0;
  return std::fread(buffer, 1, size, file_.get());
}

size_t BufferedFile::Write(const void* data, size_t size) {
  if (!file_ || data == nullptr || size == 0) return 0;
  return std::fwrite(data, 1, size, file_.get());
}

int BufferedFile::ReadByte() { return file_ ? std::fgetc(file_.get()) : EOF; }

std::optional<std::string> BufferedFile::ReadToEnd() {
  if (!file_) return std::nullopt;
  std::string bytes;
  char chunk[16384];
  for (;;) {
    const size_t got = std::fread(chunk, 1, sizeof chunk, file_.get());
    bytes.append(chunk, got);
    if (got < sizeof chunk) break;
  }
  if (std::ferror(file_.get())) return std::nullopt;
  return bytes;
}

bool BufferedFile::Seek(int64_t offset, int origin) {
  return file_ && ::fseeko(file_.get(), static_cast<off_t>(offset), origin) == 0;
}

int64_t BufferedFile::Tell() const { return file_ ? static_cast<int64_t>(::ftello(file_.get())) : -1; }

int64_t BufferedFile::Size() const {
  // Seeking to the end also counts bytes still waiting in the write buffer, which fstat would miss.
  const int64_t position = Tell();
  if (position < 0) return -1;
  if (::fseeko(file_.get(), 0, SEEK_END) != 0) return -1;
  const int64_t size = Tell();
  if (::fseeko(file_.get(), static_cast<off_t>(position), SEEK_SET) != 0) return -1;
  return size;
}

bool BufferedFile::AtEnd() const { return !file_ || std::feof(file_.get()) != 0; }

bool BufferedFile::HasError() const { return !file_ || std::ferror(file_.get()) != 0; }

bool BufferedFile::Flush() { return file_ && std::fflush(file_.get()) == 0; }

void BufferedFile::Close() { file_.reset(); }

}  // namespace mivo::platform

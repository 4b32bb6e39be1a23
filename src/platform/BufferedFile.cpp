#include "platform/BufferedFile.h"

#include <sys/stat.h>
#include <sys/types.h>

namespace mivo::platform {

BufferedFile BufferedFile::Open(const std::filesystem::path& hostPath, const char* mode) {
  if (mode == nullptr || hostPath.empty()) return {};
  BufferedFile file(std::fopen(hostPath.c_str(), mode));
  // Linux lets a folder be opened for reading; the handheld does not, and reading it only fails.
  struct stat status {};
  if (file.file_ && (::fstat(::fileno(file.file_.get()), &status) != 0 || S_ISDIR(status.st_mode))) file.Close();
  return file;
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

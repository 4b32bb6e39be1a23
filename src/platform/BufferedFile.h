// A C-style buffered file on a host path: the program reads and writes its playlists, caches, log
// and language file through this, with the fopen modes it already uses ("rb", "wb", "a+", ...).
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace mivo::platform {

// Why Open gave a closed file.
enum class OpenFailure {
  None,
  Failed,       // missing, no access, a bad mode
  Folder,       // the handheld cannot open a folder as a file
  SpecialFile,  // a FIFO, socket or device: reading it could wait for ever
};

class BufferedFile {
 public:
  BufferedFile() = default;

  // Only regular files are opened (links are followed). The open itself never waits: a FIFO
  // without a writer, or a device, is looked at without blocking and refused. A closed file
  // (IsOpen() false) otherwise, with the reason in `failure` when given; never throws.
  static BufferedFile Open(const std::filesystem::path& hostPath, const char* mode, OpenFailure* failure = nullptr);

  bool IsOpen() const { return file_ != nullptr; }
  explicit operator bool() const { return IsOpen(); }

  // Both return the number of bytes transferred; 0 on a closed file.
  size_t Read(void* buffer, size_t size);
  size_t Write(const void* data, size_t size);
  size_t Write(std::string_view bytes) { return Write(bytes.data(), bytes.size()); }

  // One byte, or EOF at the end or on error.
  int ReadByte();
  // The rest of the file from the current position; nullopt on a read error or a closed file.
  std::optional<std::string> ReadToEnd();

  bool Seek(int64_t offset, int origin);  // SEEK_SET / SEEK_CUR / SEEK_END
  int64_t Tell() const;                   // -1 on failure
  int64_t Size() const;                   // -1 on failure; the position is unchanged
  // True once a read has hit the end of the file (as feof).
  bool AtEnd() const;
  bool HasError() const;
  bool Flush();
  void Close();

 private:
  struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  explicit BufferedFile(std::FILE* file) : file_(file) {}

  std::unique_ptr<std::FILE, Closer> file_;
};

}  // namespace mivo::platform

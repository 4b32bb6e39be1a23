/*
 * Makes a unique folder under the system temporary directory for one test and deletes it, with all
 * it holds, on destruction; it also offers whole-file write and read helpers.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace mivo::test {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "mivo-test-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place, hence the writable pattern.data(); the folder gets mode
  // 0700.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // Errors are ignored so that the destructor never throws.
  std::filesystem::remove_all(path_, ignored);
}

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A missing file reads as an empty string.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace mivo::test

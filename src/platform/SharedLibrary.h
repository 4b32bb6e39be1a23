// A shared library loaded at run time, such as a remote-control plug-in. Its symbols stay its own
// (they never stand in for the program's), and it stays mapped until the process ends even after it
// is released: code of it that still runs somewhere (a thread it left behind, a callback a system
// library keeps) never loses its ground.
#pragma once

#include <memory>
#include <string>

namespace mivo::platform {

class SharedLibrary {
 public:
  // Empty, with the loader's reason in `error`, when the library cannot be loaded.
  static std::unique_ptr<SharedLibrary> Open(const std::string& path, std::string& error);
  ~SharedLibrary();
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  // The address of an exported symbol; null when the library has none of that name.
  void* Symbol(const char* name) const;

 private:
  explicit SharedLibrary(void* handle) : handle_(handle) {}

  void* handle_;
};

}  // namespace mivo::platform

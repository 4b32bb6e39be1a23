/*
 * Loads a shared library with dlopen, resolving every symbol at once, keeping them local and never
 * unmapping it; the object owns the handle and closes it on destruction.
 */
#include "platform/SharedLibrary.h"

#include <dlfcn.h>

namespace mivo::platform {

std::unique_ptr<SharedLibrary> SharedLibrary::Open(const std::string& path, std::string& error) {
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (handle == nullptr) {
    const char* reason = ::dlerror();
    // dlerror can return null; the path then stands in the message.
    error = reason ? reason : "cannot load " + path;
    return nullptr;
  }
  return std::unique_ptr<SharedLibrary>(new SharedLibrary(handle));
}

SharedLibrary::~SharedLibrary() { ::dlclose(handle_); }

void* SharedLibrary::Symbol(const char* name) const { return ::dlsym(handle_, name); }

}  // namespace mivo::platform

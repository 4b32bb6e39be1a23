// Any bytes as a hive file: reading must not crash, and what the registry writes back must read
// again as the same hive without a complaint.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/RegistryHive.h"

using namespace mivo::platform;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Diagnostics quiet([](std::string_view) {});
  RegistryKeyNode hive = ParseHive(bytes, RegistryRoot::CurrentUser, quiet);

  bool complained = false;
  Diagnostics strict([&complained](std::string_view) { complained = true; });
  std::string written = WriteHive(hive, RegistryRoot::CurrentUser);
  RegistryKeyNode reread = ParseHive(written, RegistryRoot::CurrentUser, strict);
  if (complained || !(reread == hive)) std::abort();
  return 0;
}

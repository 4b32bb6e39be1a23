// What other processes hand to a named endpoint: datagrams, and the file names in the endpoint folder.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "platform/NamedEndpoint.h"

using namespace mivo::platform;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (auto datagram = DecodeDatagram(std::span(data, size))) {
    auto again = EncodeDatagram(*datagram);
    if (!std::equal(again.begin(), again.end(), data)) std::abort();
  }
  std::string_view fileName(reinterpret_cast<const char*>(data), size);
  if (auto name = ParseEndpointFileName(fileName)) {
    // Names and file names pair up one to one.
    if (EndpointFileName(*name) != fileName) std::abort();
  }
  return 0;
}

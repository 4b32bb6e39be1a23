// The hive file: the registry's keys and values as the text of a ".reg" export, so that the
// settings can be read and edited with ordinary tools.
//
//   Windows Registry Editor Version 5.00
//
//   [HKEY_CURRENT_USER\Software\Korvel\Mivo]
//   "LastFolder"="\\Storage Card\\Music"
//   "MusicVolume"=dword:00000050
//   "DebugOn"=hex:00
//   @="the default value"
//
// Strings that a quoted text cannot hold exactly (line breaks, a missing terminator, an odd byte
// count) and types other than these three are written as hex(N): with their exact bytes. The file
// is UTF-8; a UTF-16LE file with a byte order mark, as regedit writes it, is read as well.
#pragma once

#include <string>
#include <string_view>

#include "platform/Diagnostics.h"
#include "platform/RegistryTree.h"
#include "platform/RegistryTypes.h"

namespace mivo::platform {

// Every well-formed value is kept; each line that cannot be understood is skipped and reported.
// Never fails: any bytes give some hive, perhaps an empty one.
RegistryKeyNode ParseHive(std::string_view fileBytes, RegistryRoot root, const Diagnostics& diagnostics);

std::string WriteHive(const RegistryKeyNode& hive, RegistryRoot root);

}  // namespace mivo::platform

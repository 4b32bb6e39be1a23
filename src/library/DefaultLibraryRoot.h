// Where the library is looked for when no folder was chosen yet: the first storage card that holds
// anything, else the user's music folder.
#pragma once

#include <string>

#include "platform/Device.h"

namespace mivo {

std::u16string DefaultLibraryRoot(platform::Device& device);

}  // namespace mivo

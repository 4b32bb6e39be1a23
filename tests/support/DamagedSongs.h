// Music files damaged as an interrupted copy or a worn memory card leaves them: the tag reader's
// fixtures cut short at several points, some with noise in place of what was cut.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace mivo::test {

// Writes `count` damaged songs into `folder`; their file names, in the order written.
std::vector<std::string> WriteDamagedSongs(const std::filesystem::path& folder, int count);

}  // namespace mivo::test

// FIFOs where the program expects files: a reader that opens one the ordinary way waits for a
// writer that never comes. These helpers make such a wait fail a test instead of hanging it.
#pragma once

#include <filesystem>
#include <functional>
#include <vector>

namespace mivo::test {

// Makes a FIFO (mode 0600) at `path`, creating its folders.
void MakeFifo(const std::filesystem::path& path);

// Runs `action`, which meets the FIFOs at `fifos`. True when it ended on its own. If it is still
// running after a generous while, the FIFOs' other ends are opened and closed to let a waiting open
// go on, and the result is false.
bool EndsWithoutTheOtherEnd(const std::vector<std::filesystem::path>& fifos, const std::function<void()>& action);

}  // namespace mivo::test

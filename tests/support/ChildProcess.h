// Other programs run by a test: started with this process's environment changed by a few entries,
// their output sent to files, waited for with a limit.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace mivo::test {

// Starts `argv` (its first entry looked up on PATH when it holds no slash) with this process's
// environment, where each "NAME=value" of `environment` replaces or adds that variable and each
// "NAME" alone removes it. Standard input is /dev/null; output and error go to the files given
// (empty: /dev/null). -1 when it could not be started.
pid_t StartChild(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                 const std::filesystem::path& out = {}, const std::filesystem::path& err = {});

// The exit code, or -1 when the child did not end normally within `limit` (it is then killed).
int WaitChild(pid_t pid, std::chrono::milliseconds limit = std::chrono::seconds(120));

}  // namespace mivo::test

/*
 * Starts other programs with posix_spawnp and waits for them within a time limit.
 * ChangedEnvironment copies this process's environ without any variable named in the changes, then
 * appends the changes that carry an '='. StartChild turns that list and argv into the
 * null-terminated char* arrays that spawning needs, and it points the child's three standard
 * streams at /dev/null or at the files given. WaitChild polls the pid that StartChild returned
 * until the child ends or the limit passes; a -1 from a failed start comes back from it as -1.
 */
#include "support/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string_view>
#include <thread>

extern char** environ;

namespace mivo::test {
namespace {

// The text before the first '='; an entry without '=' is all name, so "PIPEWIRE_REMOTE" and
// "PIPEWIRE_REMOTE=x" both give PIPEWIRE_REMOTE.
std::string_view NameOf(std::string_view entry) { return entry.substr(0, entry.find('=')); }

std::vector<std::string> ChangedEnvironment(const std::vector<std::string>& changes) {
  std::vector<std::string> result;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    bool changed = false;
    // An inherited entry is dropped when any change names the same variable, whether that change
    // sets it or only removes it.
    for (const std::string& change : changes) changed = changed || NameOf(*entry) == NameOf(change);
    if (!changed) result.emplace_back(*entry);
  }
  // A bare name was only there to remove a variable, so only "NAME=value" changes are added, in
  // the order given.
  for (const std::string& change : changes)
    if (change.find('=') != std::string::npos) result.push_back(change);
  return result;
}

}  // namespace

pid_t StartChild(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                 const std::filesystem::path& out, const std::filesystem::path& err) {
  // The copy gives writable strings for data(); args points into them, so they must live until the
  // spawn.
  std::vector<std::string> arguments = argv;
  std::vector<char*> args;
  for (std::string& argument : arguments) args.push_back(argument.data());
  args.push_back(nullptr);
  std::vector<std::string> variables = ChangedEnvironment(environment);
  std::vector<char*> envp;
  for (std::string& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Without a path, output is thrown away instead of mixing with the test's own.
  const std::string outName = out.empty() ? "/dev/null" : out.string();
  const std::string errName = err.empty() ? "/dev/null" : err.string();
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // O_TRUNC makes each start overwrite a file left by an earlier one.
  posix_spawn_file_actions_addopen(&actions, 1, outName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  // posix_spawnp returns an error number, nonzero on failure, and pid is not used then.
  const int failed = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return failed ? -1 : pid;
}

int WaitChild(pid_t pid, std::chrono::milliseconds limit) {
  // Catches the -1 of a failed start; waitpid(0) would also wait for any child in the process
  // group.
  if (pid <= 0) return -1;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return -1;
    }
    // Polls every 10 ms, so the default 120 s limit is about 12000 checks.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // A child ended by a signal counts as -1, like a timeout.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace mivo::test

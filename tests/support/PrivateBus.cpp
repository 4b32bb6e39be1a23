/*
 * Runs a private dbus-daemon and python3-dbusmock services for tests. The constructor spawns the
 * daemon, which prints its address on a pipe, reads the first line and connects to it. Only a
 * working connection sets address_, which Spawn then gives every later child as
 * DBUS_SYSTEM_BUS_ADDRESS. StartMock spawns a mock and polls the bus until the service name has an
 * owner. The destructor drops the connection first, then terminates the mocks and the daemon.
 */
#include "support/PrivateBus.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

extern char** environ;

namespace mivo::test {

namespace {

// Debian's Python, which has python3-dbusmock (another python3 on the PATH may not).
constexpr const char* kPython = "/usr/bin/python3";

// SIGTERM, then a blocking wait so that the child is reaped; the -1 of a failed spawn is skipped.
void Stop(pid_t pid) {
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  int status = 0;
  ::waitpid(pid, &status, 0);
}

}  // namespace

std::string OwnMockTemplate(const std::string& name) {
  return std::string(MIVO_SOURCE_DIR) + "/tests/fixtures/dbusmock/" + name + ".py";
}

PrivateBus::PrivateBus() {
  int pipeFds[2];
  // Without a pipe, the object is left with an empty Address and no bus.
  if (::pipe(pipeFds) != 0) return;
  // --print-address=1 writes to descriptor 1, which Spawn duplicates from the pipe's write end.
  daemon_ = Spawn({"dbus-daemon", "--session", "--nofork", "--nosyslog", "--print-address=1"}, pipeFds[1]);
  ::close(pipeFds[1]);
  std::string line;
  char c = 0;
  while (::read(pipeFds[0], &c, 1) == 1 && c != '\n') line += c;
  ::close(pipeFds[0]);
  // No address means the daemon did not start; bus_ stays null and StartMock returns false.
  if (line.empty()) return;
  std::string error;
  bus_ = platform::DBusBus::Connect(line, error);
  if (bus_) address_ = line;
}

PrivateBus::~PrivateBus() {
  // The connection is closed while the daemon is still there to receive the disconnect.
  bus_.reset();
  for (pid_t mock : mocks_) Stop(mock);
  Stop(daemon_);
}

pid_t PrivateBus::Spawn(const std::vector<std::string>& arguments, int outFd) {
  std::vector<char*> argv;
  // posix_spawn takes char* const[] but does not modify the strings.
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // The mocks take the private bus as their system bus.
  std::vector<std::string> environment;
  for (char** e = environ; *e; ++e)
    if (!std::string_view(*e).starts_with("DBUS_SYSTEM_BUS_ADDRESS=")) environment.emplace_back(*e);
  environment.push_back("DBUS_SYSTEM_BUS_ADDRESS=" + address_);
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Logs go in the object's temporary folder and are named by the number of mocks recorded so far,
  // e.g. the second mock writes log-1 and log-1.err.
  const std::string log = (dir_.path() / ("log-" + std::to_string(mocks_.size()))).string();
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (outFd >= 0) {
    // The daemon's standard output goes straight into the pipe the constructor reads.
    posix_spawn_file_actions_adddup2(&actions, outFd, 1);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  posix_spawn_file_actions_addopen(&actions, 2, (log + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return failed ? -1 : pid;
}

bool PrivateBus::StartMock(const std::string& templateName, const std::string& service, const std::string& parameters) {
  if (!bus_) return false;
  // --system makes the mock register on the system bus, which Spawn's environment points at this
  // private bus.
  std::vector<std::string> arguments = {kPython, "-m", "dbusmock", "--system", "--template", templateName};
  if (!parameters.empty()) arguments.insert(arguments.end(), {"--parameters", parameters});
  const pid_t pid = Spawn(arguments, -1);
  // A failed spawn is not recorded, so the destructor has nothing to stop for it.
  if (pid < 0) return false;
  mocks_.push_back(pid);
  // Waits up to 400 × 25 ms = 10 s for the service name to appear.
  for (int i = 0; i < 400; ++i) {
    if (bus_->HasOwner(service.c_str())) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  return false;
}

bool PrivateBus::MockCall(const char* service, const char* path, const char* method, GVariant* parameters,
                          const char* interface) {
  // Success is a non-null reply, and the reply itself is discarded; bus_ is used unchecked, so the
  // bus must have connected.
  return bus_->Call(service, path, interface, method, parameters, nullptr) != nullptr;
}

bool PrivateBus::SetProperty(const char* service, const char* path, const char* interface, const char* name,
                             GVariant* value) {
  // Properties.Set takes (ssv): the interface, the property name and the value boxed as a variant.
  return bus_->Call(service, path, "org.freedesktop.DBus.Properties", "Set",
                    g_variant_new("(ssv)", interface, name, value), nullptr) != nullptr;
}

}  // namespace mivo::test

/*
 * Runs a pulseaudio daemon kept inside a temporary folder and talks to it with pactl. The
 * constructor writes a server.pa that loads a null sink and a unix socket at dir/native. It starts
 * pulseaudio with HOME, XDG and state paths inside the folder, then polls "pactl info" until it
 * answers. Server, ClientEnvironment and Pactl all reach the daemon through that socket; Stop ends
 * it, and the destructor calls Stop.
 */
#include "support/PrivatePulseAudio.h"

#include <signal.h>

#include <chrono>
#include <thread>

#include "support/ChildProcess.h"

namespace mivo::test {

PrivatePulseAudio::PrivatePulseAudio() {
  std::filesystem::create_directories(dir_ / "run");
  // Owner-only, the mode an XDG runtime directory has.
  std::filesystem::permissions(dir_ / "run", std::filesystem::perms::owner_all);
  WriteFile(dir_ / "server.pa", "load-module module-null-sink sink_name=mivo_test\n"
                                "load-module module-native-protocol-unix auth-anonymous=1 socket=" +
                                    (dir_ / "native").string() + "\n");
  // -n skips the default startup script and -F runs ours instead; the server's error output is
  // kept in server.log.
  pid_ = StartChild({"pulseaudio", "-n", "-F", (dir_ / "server.pa").string(), "--daemonize=no",
                     "--exit-idle-time=-1", "--use-pid-file=no", "--log-target=stderr"},
                    {"HOME=" + dir_.path().string(), "XDG_RUNTIME_DIR=" + (dir_ / "run").string(),
                     "XDG_CONFIG_HOME=" + (dir_ / "config").string(), "PULSE_STATE_PATH=" + (dir_ / "state").string()},
                    {}, dir_ / "server.log");
  // Up to 200 × 50 ms = 10 s; no attempt is made when pulseaudio could not be started (pid_ is
  // -1).
  for (int attempt = 0; pid_ > 0 && attempt < 200 && !running_; ++attempt) {
    running_ = !Pactl({"info"}).empty();
    if (!running_) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

PrivatePulseAudio::~PrivatePulseAudio() { Stop(); }

void PrivatePulseAudio::Stop() {
  // pid_ is reset below, so a second Stop or the destructor after Stop does nothing.
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  WaitChild(pid_, std::chrono::seconds(10));
  pid_ = -1;
  running_ = false;
}

std::string PrivatePulseAudio::Server() const { return "unix:" + (dir_ / "native").string(); }

std::vector<std::string> PrivatePulseAudio::ClientEnvironment() const {
  // The bare "PIPEWIRE_REMOTE" removes that variable, following StartChild's rules.
  return {"PULSE_SERVER=" + Server(), "PIPEWIRE_RUNTIME_DIR=" + (dir_ / "run").string(), "PIPEWIRE_REMOTE"};
}

std::string PrivatePulseAudio::Pactl(const std::vector<std::string>& arguments) const {
  std::vector<std::string> argv = {"pactl", "--server=" + Server()};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  const std::filesystem::path out = dir_ / "pactl.out";
  // A failed start, a timeout or a nonzero exit all give an empty string, which the constructor
  // reads as "not running".
  if (WaitChild(StartChild(argv, {}, out), std::chrono::seconds(10)) != 0) return {};
  return ReadFile(out);
}

}  // namespace mivo::test

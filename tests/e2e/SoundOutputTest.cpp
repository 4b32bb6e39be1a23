// The program on this machine (not a simulated device), with everything it keeps in a temporary
// home: it chooses its sound output without probing every sink GStreamer has (which makes OpenAL
// complain on standard error), logs the choice, and plays as a music stream that names the program.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "MivoProcess.h"
#include "support/ChildProcess.h"
#include "support/PrivatePulseAudio.h"
#include "support/QuietWav.h"

namespace mivo {
namespace {

class SoundOutput : public ::testing::Test {
 protected:
  SoundOutput() {
    test::WriteFile(home_ / "Music" / "Quiet" / "song.wav", test::QuietWav(60, 8000));
    std::filesystem::create_directories(home_ / "runtime");
    std::filesystem::permissions(home_ / "runtime", std::filesystem::perms::owner_all);
  }

  // Starts the program headless on the music folder with `script`; `environment` adds to the home's.
  pid_t Start(const std::string& script, std::vector<std::string> environment) {
    test::WriteFile(home_ / "script.txt", script);
    for (const std::string& variable :
         {"HOME=" + home_.path().string(), "XDG_CONFIG_HOME=" + (home_ / "config").string(),
          "XDG_DATA_HOME=" + (home_ / "data").string(), "XDG_RUNTIME_DIR=" + (home_ / "runtime").string(),
          std::string("DISPLAY"), std::string("WAYLAND_DISPLAY")})
      environment.push_back(variable);
    return test::StartChild({MIVO_BINARY_DIR "/mivo", "--headless", "--script", (home_ / "script.txt").string(),
                             (home_ / "Music").string()},
                            environment, home_ / "out", home_ / "err");
  }
  std::string Err() const { return test::ReadFile(home_ / "err"); }
  std::string Log() const { return test::AsciiFromUtf16(test::ReadFile(home_ / "data" / "mivo" / "mivo.log")); }

  void ExpectNoOpenAlNoise() const {
    const std::string err = Err();
    EXPECT_EQ(err.find("OpenAL"), std::string::npos) << err;
    EXPECT_EQ(err.find("AL lib"), std::string::npos) << err;
  }

  test::TempDir home_;
};

TEST_F(SoundOutput, UnderPulseAudioTheLogNamesItsSinkAndTheStreamIsMusic) {
  test::PrivatePulseAudio server;
  if (!server.Running()) GTEST_SKIP() << "no pulseaudio program to run a private server with";
  const pid_t pid = Start("command 101\nwait 4000\nquit\n", server.ClientEnvironment());
  ASSERT_GT(pid, 0);
  std::string inputs;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (inputs.find("media.role") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    inputs = server.Pactl({"list", "sink-inputs"});
  }
  EXPECT_EQ(test::WaitChild(pid), 0) << Err();
  EXPECT_NE(inputs.find("media.role = \"music\""), std::string::npos) << inputs;
  EXPECT_NE(inputs.find("application.name = \"Mivo\""), std::string::npos) << inputs;
  EXPECT_NE(Log().find("Audio sink: pulsesink"), std::string::npos) << Log();
  ExpectNoOpenAlNoise();
}

TEST_F(SoundOutput, WithoutASoundServerTheChoiceIsLoggedAndNothingElseIsAsked) {
  // No server answers where these point; whatever the machine has beyond them, OpenAL is never tried.
  test::TempDir nowhere;
  const pid_t pid = Start("quit\n", {"PULSE_SERVER=unix:" + (nowhere / "none").string(),
                                     "PIPEWIRE_RUNTIME_DIR=" + nowhere.path().string(), "PIPEWIRE_REMOTE"});
  ASSERT_GT(pid, 0);
  EXPECT_EQ(test::WaitChild(pid), 0) << Err();
  EXPECT_NE(Log().find("Audio sink: "), std::string::npos) << Log();
  EXPECT_EQ(Log().find("Audio sink: pulsesink"), std::string::npos) << Log();
  ExpectNoOpenAlNoise();
}

// With SaveLastSystemVolume on, the sound server's default sink ends a run at the volume it had
// when the run started, whatever the volume was meanwhile.
TEST_F(SoundOutput, TheSinksVolumeIsGivenBackAtQuit) {
  test::PrivatePulseAudio server;
  if (!server.Running()) GTEST_SKIP() << "no pulseaudio program to run a private server with";
  ASSERT_EQ(test::WaitChild(Start("quit\n", server.ClientEnvironment())), 0) << Err();  // the defaults
  test::ReplaceInFile(home_ / "config" / "mivo" / "registry" / "HKEY_CURRENT_USER.reg",
                      "[HKEY_CURRENT_USER\\Software\\Korvel\\Mivo]\n",
                      "[HKEY_CURRENT_USER\\Software\\Korvel\\Mivo]\n\"SaveLastSystemVolume\"=hex:01\n");
  server.Pactl({"set-sink-volume", "@DEFAULT_SINK@", "37%"});
  const std::string before = server.Pactl({"get-sink-volume", "@DEFAULT_SINK@"});
  ASSERT_NE(before.find("37%"), std::string::npos) << before;
  const pid_t pid = Start("command 101\nwait 1000\nrun pactl set-sink-volume @DEFAULT_SINK@ 80%\nwait 500\nquit\n",
                          server.ClientEnvironment());
  ASSERT_GT(pid, 0);
  EXPECT_EQ(test::WaitChild(pid), 0) << Err();
  EXPECT_EQ(server.Pactl({"get-sink-volume", "@DEFAULT_SINK@"}), before);
  EXPECT_NE(Log().find("PreVolume S=0 P=5EB85EB8"), std::string::npos) << Log();
}

}  // namespace
}  // namespace mivo

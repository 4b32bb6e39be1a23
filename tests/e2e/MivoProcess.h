// Runs the built program as a child process on a simulated device in a temporary folder. Each
// device has its own endpoints (and its own runtime folder for good measure), so that parallel tests
// never see each other's windows.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "support/ChildProcess.h"
#include "support/QuietWav.h"
#include "support/TempDir.h"

extern char** environ;

namespace mivo::test {

struct ProcessResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

class MivoDevice {
 public:
  MivoDevice() : runtime(dir / "runtime") { std::filesystem::create_directories(runtime); }

  std::filesystem::path Device() const { return dir / "device"; }
  // A song of 200 s of silence at `path` (with its folders) in the device's music folder.
  void AddQuietSong(const std::string& path) const {
    WriteFile(Device() / "fs" / "My Documents" / "My Music" / path, QuietWav(200));
  }
  std::filesystem::path Hive(const char* name) const { return dir / "device" / "registry" / name; }
  std::filesystem::path ProgramFile(const char* name) const {
    return dir / "device" / "fs" / "Program Files" / "Mivo" / name;
  }

  // Starts mivo with `arguments` after --device (through `launcher` when set); returns its process id.
  pid_t Start(const std::vector<std::string>& arguments, const std::string& outName = "out",
              const std::string& errName = "err") const {
    std::vector<std::string> all = launcher;
    for (const std::string& part : {program, std::string("--device"), Device().string()})
      all.push_back(part);
    all.insert(all.end(), arguments.begin(), arguments.end());
    return Spawn(all, outName, errName);
  }

  // Starts mivo without a scenario (on the real clock) and returns once its window takes messages;
  // -1 when it never came up.
  pid_t StartRunning(const std::string& outName, const std::string& errName) const {
    pid_t pid = Start({}, outName, errName);
    for (int i = 0; pid > 0 && i < 1200; ++i) {
      if (Post(0) == 0) return pid;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (pid > 0) ::kill(pid, SIGKILL), Wait(pid);
    return -1;
  }

  // Runs mivo to its end with a scenario (or other arguments) and collects what it printed.
  ProcessResult Run(const std::vector<std::string>& arguments) const {
    pid_t pid = Start(arguments);
    ProcessResult result;
    result.exitCode = Wait(pid);
    result.out = ReadFile(dir / "out");
    result.err = ReadFile(dir / "err");
    return result;
  }

  ProcessResult RunScript(const std::string& script) const {
    WriteFile(dir / "script.txt", script);
    return Run({"--script", (dir / "script.txt").string()});
  }

  // Posts a message to the running program's window with `mivo --device DIR --post`; the exit code.
  int Post(uint32_t message, const std::string& wParam = "0", const std::string& lParam = "0") const {
    return RunPost(std::to_string(message), wParam, lParam).exitCode;
  }
  // Posts to the device's window of that class and title.
  int PostTo(const std::string& window, uint32_t message, uint64_t wParam, int64_t lParam) const {
    return RunPost(std::to_string(message), std::to_string(wParam), std::to_string(lParam), window).exitCode;
  }
  // The same with the numbers as written, and what it printed.
  ProcessResult RunPost(const std::string& message, const std::string& wParam, const std::string& lParam,
                        const std::string& window = "Mivo") const {
    pid_t pid = Spawn({MIVO_BINARY_DIR "/mivo", "--device", Device().string(), "--post", window, window, message,
                       wParam, lParam},
                      "post-out", "post-err");
    ProcessResult result;
    result.exitCode = Wait(pid);
    result.out = ReadFile(dir / "post-out");
    result.err = ReadFile(dir / "post-err");
    return result;
  }

  // The exit code, or -1 when the child did not end normally within the limit (it is then killed).
  static int Wait(pid_t pid, std::chrono::seconds limit = std::chrono::seconds(120)) { return WaitChild(pid, limit); }

  TempDir dir;
  // XDG_RUNTIME_DIR of the programs it starts; two devices may be given the same one.
  std::filesystem::path runtime;
  // "NAME=value" entries added to the environment of the programs it starts.
  std::vector<std::string> environmentAdded;
  // A program (with its options) that starts mivo, such as dbus-run-session; its full path first.
  std::vector<std::string> launcher;
  // The program file started (a copy of the built one, say).
  std::string program = MIVO_BINARY_DIR "/mivo";

 private:
  pid_t Spawn(const std::vector<std::string>& arguments, const std::string& outName, const std::string& errName) const {
    std::vector<std::string> environment{"XDG_RUNTIME_DIR=" + runtime.string()};
    environment.insert(environment.end(), environmentAdded.begin(), environmentAdded.end());
    return StartChild(arguments, environment, dir / outName, dir / errName);
  }
};

// The text of a UTF-16LE file (after its byte order mark) as UTF-8, for ASCII contents.
inline std::string AsciiFromUtf16(const std::string& bytes) {
  std::string text;
  for (size_t i = 2; i + 1 < bytes.size(); i += 2) text += bytes[i];
  return text;
}

// The messages of the log's lines (after the time and memory columns).
inline std::vector<std::string> LogMessages(const MivoDevice& device) {
  std::string bytes = ReadFile(device.ProgramFile("mivo.log"));
  EXPECT_TRUE(bytes.starts_with("\xFF\xFE"));
  std::string text = AsciiFromUtf16(bytes);
  std::vector<std::string> messages;
  std::regex line("(\\d\\d):(\\d\\d):(\\d\\d) \t(\\d+) \t(.*)");
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    std::smatch match;
    std::string one = text.substr(start, end - start);
    EXPECT_TRUE(std::regex_match(one, match, line)) << one;
    messages.push_back(match[5]);
  }
  EXPECT_EQ(start, text.size());
  return messages;
}

// Replaces the first `from` in a text file with `to`.
inline void ReplaceInFile(const std::filesystem::path& file, const std::string& from, const std::string& to) {
  std::string text = ReadFile(file);
  size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  WriteFile(file, text.replace(at, from.size(), to));
}

// Sets one stored setting that the hive holds already, as written there ("dword:0000005f", "hex:01",
// "\"text\"").
inline void SetSetting(const MivoDevice& device, const std::string& name, const std::string& value) {
  const std::filesystem::path hive = device.Hive("HKEY_CURRENT_USER.reg");
  std::string text = ReadFile(hive);
  const std::string key = "\"" + name + "\"=";
  const size_t at = text.find(key);
  ASSERT_NE(at, std::string::npos) << name;
  text.replace(at, text.find('\n', at) - at, key + value);
  WriteFile(hive, text);
}

// Turns on the debug log's every-step lines for the next start (after a first run wrote the hive).
inline void TurnDebugOn(const MivoDevice& device) {
  ReplaceInFile(device.Hive("HKEY_CURRENT_USER.reg"), "\"AlwaysResumeOnStart\"=hex:00",
                "\"AlwaysResumeOnStart\"=hex:00\n\"DebugOn\"=hex:01");
}

// The value of `key` in a `dump` line ("" when absent). The current path comes last and may hold
// spaces: it runs to the end of the line.
inline std::string DumpValue(const std::string& dump, const std::string& key) {
  const size_t at = (" " + dump).find(" " + key + "=");
  if (at == std::string::npos) return "";
  const size_t value = at + key.size() + 1;
  return dump.substr(value, dump.find_first_of(key == "current" ? "\n" : " \n", value) - value);
}

// The `dump` lines among what a run printed.
inline std::vector<std::string> DumpLines(const std::string& out) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = out.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string line = out.substr(start, end - start);
    if (line.find("queue_count=") != std::string::npos) lines.push_back(line);
  }
  return lines;
}

// Runs a scenario that must end well and gives its `dump` lines.
inline std::vector<std::string> ScenarioDumps(const MivoDevice& device, const std::string& script) {
  const ProcessResult run = device.RunScript(script);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  return DumpLines(run.out);
}

}  // namespace mivo::test

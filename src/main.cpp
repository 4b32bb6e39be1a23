// Command line, wiring and the message loop.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/Registration.h"
#include "platform/DebugLog.h"
#include "common/Product.h"
#include "app/ScenarioScript.h"
#include "platform/Device.h"
#include "platform/Format.h"
#include "platform/Text.h"

namespace {

using namespace mivo;
using platform::text::FromUtf8;

// With a device folder, the program running on that device; otherwise the one of this machine.
int PostToRunningProgram(const PostRequest& post, const std::optional<std::string>& deviceFolder) {
  platform::ManualClock clock;
  platform::WindowSystemOptions options;
  if (deviceFolder) options.endpointFolder = platform::DeviceEndpointFolder(*deviceFolder);
  platform::WindowSystem windows(clock, options);
  platform::WindowHandle target = windows.FindWindow(FromUtf8(post.className), FromUtf8(post.title));
  if (!target) {
    std::fprintf(stderr, "mivo: no window \"%s\" \"%s\" is running\n", post.className.c_str(), post.title.c_str());
    return 1;
  }
  return windows.PostMessage(target, post.message, post.wParam, post.lParam) ? 0 : 1;
}

// Read as a stream, so that a scenario may also come through a pipe ("--script <(...)").
std::optional<std::vector<ScenarioCommand>> ReadScenario(const std::string& file) {
  std::error_code error;
  std::ifstream script(file, std::ios::binary);
  std::optional<std::string> text;
  if (script && !std::filesystem::is_directory(file, error))
    text.emplace(std::istreambuf_iterator<char>(script), std::istreambuf_iterator<char>());
  if (!text || script.bad()) {
    std::fprintf(stderr, "mivo: cannot read scenario %s\n", file.c_str());
    return std::nullopt;
  }
  ScenarioParseResult parsed = ParseScenario(*text);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "mivo: %s: %s\n", file.c_str(), parsed.error.c_str());
    return std::nullopt;
  }
  return parsed.commands;
}

// A folder named on the command line: a device path as it stands, a host path mapped onto the device.
std::u16string MusicFolderOnDevice(platform::Device& device, const std::string& folder) {
  if (folder.starts_with('\\')) return FromUtf8(folder);
  std::error_code ignored;
  auto path = device.Files().DevicePath(std::filesystem::absolute(folder, ignored));
  return path ? *path : FromUtf8(folder);
}

// What the registration names as the program file.
std::u16string ServerPath(platform::Device& device) {
  if (device.IsSimulated()) return platform::FormatString(260, u"%s\\mivo.exe", device.ProgramFolder());
  std::error_code ignored;
  auto path = device.Files().DevicePath(std::filesystem::read_symlink("/proc/self/exe", ignored));
  return path ? *path : u"mivo";
}

// The MPRIS plug-in's library: beside the program (the build tree), else where an installation
// puts it; empty when there is none.
std::u16string MprisPluginLibrary() {
  std::error_code ignored;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ignored);
  for (const std::filesystem::path& candidate :
       {program.parent_path() / kMprisPluginFile, program.parent_path() / ".." / "lib" / "mivo" / kMprisPluginFile}) {
    if (std::filesystem::exists(candidate, ignored))
      return FromUtf8(std::filesystem::weakly_canonical(candidate, ignored).string());
  }
  return {};
}

// The log lives from before the program's first step until after its last; "quit" closes it.
class LogSession {
 public:
  explicit LogSession(platform::Device& device) {
    std::u16string file = platform::FormatString(260, u"%s\\mivo.log", device.ProgramFolder());
    ProcessLog().Open(device.Files().HostPath(file), device.Time());
  }
  ~LogSession() { ProcessLog().Close(); }
  LogSession(const LogSession&) = delete;
  LogSession& operator=(const LogSession&) = delete;
};

int RunPlayer(const CommandLine& line) {
  ApplicationOptions application;
  application.registration = line.registration;
  if (line.engine == "gstreamer") application.playerKind = platform::PlayerKind::GStreamer;
  if (line.engine == "scripted") application.playerKind = platform::PlayerKind::Scripted;
  if (line.scriptFile) {
    application.scenario = ReadScenario(*line.scriptFile);
    if (!application.scenario) return 2;
  }
  platform::DeviceOptions options;
  if (line.deviceFolder) options.deviceFolder = std::filesystem::path(*line.deviceFolder);
  // A scenario runs on a manual clock that the scripted player follows; GStreamer plays in real time,
  // so with it a scenario's waits are real ones.
  options.manualClock = line.scriptFile.has_value() && line.engine != "gstreamer";
  options.headless = line.headless;
  if (line.output == "window") options.output = platform::OutputRequest::kWindow;
  if (line.output == "fb") options.output = platform::OutputRequest::kFrameBuffer;
  if (line.screenGiven) {
    options.screenWidth = line.screenWidth;
    options.screenHeight = line.screenHeight;
  }
  if (line.dpiGiven) options.dotsPerInch = line.dotsPerInch;
  std::string error;
  platform::DeviceFailure failure = platform::DeviceFailure::None;
  auto device = platform::Device::Create(options, error, &failure);
  if (!device) {
    std::fprintf(stderr, "mivo: %s\n", error.c_str());
    // A screen device.ini cannot have is refused as the same value on the command line is.
    return failure == platform::DeviceFailure::Properties ? 2 : 1;
  }
  LogSession log(*device);
  application.serverPath = ServerPath(*device);
  if (line.registration == RegistrationSwitch::Register) application.pluginLibrary = MprisPluginLibrary();
  if (line.musicFolder) application.musicFolder = MusicFolderOnDevice(*device, *line.musicFolder);
  return RunApplication(*device, application);
}

}  // namespace

int main(int argc, char** argv) {
  auto parsed = mivo::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.line) {
    std::fprintf(stderr, "mivo: %s\n%s", parsed.error.c_str(), mivo::UsageText().c_str());
    return 2;
  }
  const mivo::CommandLine& line = *parsed.line;
  if (line.help) {
    std::fputs(mivo::UsageText().c_str(), stdout);
    return 0;
  }
  if (line.version) {
    std::printf("%s\n", std::string(mivo::kProductBannerUtf8).c_str());
    return 0;
  }
  if (line.post) return PostToRunningProgram(*line.post, line.deviceFolder);
  return RunPlayer(line);
}

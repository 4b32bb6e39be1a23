// Command line, wiring and the message loop.
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "platform/Device.h"
#include "platform/TerminationSignals.h"
#include "platform/Text.h"

namespace {

using namespace mivo;
using platform::text::FromUtf8;

int PostToRunningProgram(const PostRequest& post) {
  platform::ManualClock clock;
  platform::WindowSystem windows(clock);
  platform::WindowHandle target = windows.FindWindow(FromUtf8(post.className), FromUtf8(post.title));
  if (!target) {
    std::fprintf(stderr, "mivo: no window \"%s\" \"%s\" is running\n", post.className.c_str(), post.title.c_str());
    return 1;
  }
  return windows.PostMessage(target, post.message, post.wParam, post.lParam) ? 0 : 1;
}

int RunPlayer(const CommandLine& line) {
  platform::DeviceOptions options;
  if (line.deviceFolder) options.deviceFolder = std::filesystem::path(*line.deviceFolder);
  options.manualClock = line.scriptFile.has_value();
  if (line.screenGiven) {
    options.screenWidth = line.screenWidth;
    options.screenHeight = line.screenHeight;
  }
  if (line.dpiGiven) options.dotsPerInch = line.dotsPerInch;
  std::string error;
  auto device = platform::Device::Create(options, error);
  if (!device) {
    std::fprintf(stderr, "mivo: %s\n", error.c_str());
    return 1;
  }
  platform::WindowSystem& windows = device->Windows();

  // One instance: a second start brings the first one to the front and ends.
  if (platform::WindowHandle running = windows.FindWindow(u"Mivo", u"Mivo")) {
    windows.SetForegroundWindow(running | 1);
    return 0;
  }

  auto procedure = [&](platform::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) -> intptr_t {
    switch (message) {
      case platform::WM_CREATE:
        return 0;
      case platform::WM_CLOSE:
        windows.PostQuitMessage(0);
        return 0;
      default:
        std::fprintf(stderr, "mivo: message 0x%04X %ju %jd\n", message, static_cast<uintmax_t>(wParam),
                     static_cast<intmax_t>(lParam));
        return windows.DefWindowProc(window, message, wParam, lParam);
    }
  };
  platform::WindowHandle main = windows.CreateWindow(u"Mivo", u"Mivo", platform::WS_DISABLED, procedure);
  if (!main) return static_cast<int>(0x80004005);
  platform::TerminationSignals signals([&](int) { windows.PostMessage(main, platform::WM_CLOSE, 0, 0); });
  int code = windows.Run();
  windows.DestroyWindow(main);
  return code;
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
    std::puts("Mivo 0.1.0");
    return 0;
  }
  if (line.post) return PostToRunningProgram(*line.post);
  return RunPlayer(line);
}

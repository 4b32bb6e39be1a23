// The system shell's few services: message boxes, opening a web page, the full-screen request, the
// wait cursor.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct SDL_Cursor;

namespace mivo::platform {

inline constexpr int IDOK = 1;

// Flags of the full-screen request (which parts of the system's own chrome to show or hide).
inline constexpr unsigned SHFS_SHOWTASKBAR = 0x0001;
inline constexpr unsigned SHFS_HIDETASKBAR = 0x0002;
inline constexpr unsigned SHFS_SHOWSIPBUTTON = 0x0004;
inline constexpr unsigned SHFS_HIDESIPBUTTON = 0x0008;
inline constexpr unsigned SHFS_SHOWSTARTICON = 0x0010;
inline constexpr unsigned SHFS_HIDESTARTICON = 0x0020;

class Shell {
 public:
  virtual ~Shell() = default;
  // Shows a box with an OK button and waits for it; returns the button pressed.
  virtual int MessageBox(std::u16string_view caption, std::u16string_view text) = 0;
  virtual bool OpenUrl(std::u16string_view url) = 0;
  virtual void RequestFullScreen(unsigned flags) = 0;
  // Runs a command line with the system's shell and waits for it; its exit code (-1: it did not end
  // normally or could not start).
  virtual int RunCommand(const std::string& commandLine) = 0;
  // The wait cursor over the program's window while the program is busy (true), the arrow again
  // afterwards (false).
  virtual void ShowWaitCursor(bool waiting) = 0;
};

// The host's shell: an SDL message box once the program shows a window, otherwise the caption and
// text go to standard error and the box counts as answered with OK; web pages open with xdg-open.
// The wait cursor is SDL's system one, shown over the program's window; without a window (SDL's
// video not running) there is no cursor to change.
class HostShell final : public Shell {
 public:
  HostShell();
  ~HostShell() override;
  HostShell(const HostShell&) = delete;
  HostShell& operator=(const HostShell&) = delete;

  void SetWindowShown(bool shown) { windowShown_ = shown; }
  int MessageBox(std::u16string_view caption, std::u16string_view text) override;
  bool OpenUrl(std::u16string_view url) override;
  void RequestFullScreen(unsigned) override {}
  int RunCommand(const std::string& commandLine) override;
  void ShowWaitCursor(bool waiting) override;

 private:
  bool windowShown_ = false;
  SDL_Cursor* waitCursor_ = nullptr;  // SDL's, freed as soon as the arrow is back
};

// Records what the program asked for, for tests and simulated devices.
class RecordingShell final : public Shell {
 public:
  struct Box {
    std::u16string caption;
    std::u16string text;
  };
  int MessageBox(std::u16string_view caption, std::u16string_view text) override;
  bool OpenUrl(std::u16string_view url) override;
  void RequestFullScreen(unsigned flags) override { fullScreenRequests.push_back(flags); }
  int RunCommand(const std::string& commandLine) override {
    commands.push_back(commandLine);
    return 0;
  }
  void ShowWaitCursor(bool waiting) override { waitCursor.push_back(waiting); }

  std::vector<Box> boxes;
  std::vector<std::u16string> openedUrls;
  std::vector<unsigned> fullScreenRequests;
  std::vector<std::string> commands;
  std::vector<bool> waitCursor;  // each change, in order
};

}  // namespace mivo::platform

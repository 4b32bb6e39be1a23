// Getting composed frames onto the screen. Every screen is drawn into the Display's back buffer,
// which has the screen's own pixel layout, and presented by one of three output modes chosen at
// start-up from the device's maker's text and the DisplayMode setting:
//   1  the raw frame buffer (/dev/fb0 on Linux),
//   2  a direct surface (a desktop window in RGB565),
//   3  a window surface in RGB555 that the system turns itself when the screen turns.
// A mode that cannot be set up falls back to the other kind (3 to 1, 1 and 2 to each other).
// The output also owns the simulated device's display orientation.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/DeviceProperties.h"
#include "platform/FrameOutput.h"
#include "pixels/Display.h"
#include "platform/OutputBackEnds.h"

namespace mivo {

// The mode for a device whose maker's text is oemInfo (prefixes compared without regard to case);
// devices the table does not name keep settingMode.
int ChooseOutputMode(std::u16string_view oemInfo, int settingMode);

class ScreenOutput {
 public:
  // device gives the maker's text, the screen size and the starting orientation ("orientation" in
  // device.ini: 0, 1, 2 or 4). display and backEnds must outlive the output.
  ScreenOutput(Display& display, platform::OutputBackEnds& backEnds, const platform::DeviceProperties& device);
  ~ScreenOutput();
  ScreenOutput(const ScreenOutput&) = delete;
  ScreenOutput& operator=(const ScreenOutput&) = delete;

  // The album flow's OpenGL ES is brought up at the end of SetUpDisplay with the screen's physical
  // size (its result is openGlAvailable()) and taken down by TearDown.
  void SetOpenGlHooks(std::function<bool(int width, int height)> setUp, std::function<void()> tearDown);

  // mode enters as the DisplayMode setting plus one and leaves as the mode used. 1 on success. 0 on
  // failure, with the display's last error 100 (no output path) or 102 (no memory for the back
  // buffer) and failureText() saying why.
  int SetUpDisplay(int& mode);
  // Code 0, 1 (90°), 2 (180°) or 4 (270°). In mode 3 the back buffer first takes the screen's
  // current size, since the system turns that output itself.
  bool SetRotation(int code);
  // True when the frame reached the screen; false (error 105) while suspended.
  bool Present();
  void SuspendOutput();
  void ResumeOutput();
  void TearDown();

  // The system's display orientation code, and a request to change it (false for a code other than
  // 0, 1, 2 or 4).
  int QueryOrientation() const { return orientation_; }
  bool SetOrientation(int code);

  bool openGlAvailable() const { return openGlAvailable_; }
  const std::string& failureText() const { return failureText_; }
  // The screen frames go to; null before set-up and after tear-down.
  platform::FrameOutput* output() { return output_.get(); }

 private:
  bool OpenPath(int& mode);
  bool Fail(int error, std::string text);
  // The screen as the system reports its size: turned when the orientation is sideways.
  int CurrentWidth() const;
  int CurrentHeight() const;

  Display& display_;
  platform::OutputBackEnds& backEnds_;
  std::u16string oemInfo_;
  int screenWidth_;
  int screenHeight_;
  int orientation_ = 0;
  std::unique_ptr<platform::FrameOutput> output_;
  std::function<bool(int, int)> openGlSetUp_;
  std::function<void()> openGlTearDown_;
  bool openGlAvailable_ = false;
  std::string failureText_;
};

// The back buffer as it is (physical layout) written to a PNG file; false when it cannot be written.
bool SaveShot(const Display& display, const std::filesystem::path& file);

}  // namespace mivo

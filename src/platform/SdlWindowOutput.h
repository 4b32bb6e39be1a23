// A desktop window as the handheld's screen (SDL2). The frame goes into a streaming texture in the
// screen's own 16-bit layout and SDL's software renderer scales it to the window, which shows the
// phone-sized screen at a size that is comfortable on a desktop monitor. Mouse positions in the
// window arrive in screen pixels, however the window is scaled.
#pragma once

#include <memory>
#include <span>
#include <string>

#include "platform/FrameOutput.h"
#include "platform/SdlSubsystem.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace mivo::platform {

// True when the environment names a display server (DISPLAY or WAYLAND_DISPLAY). Without one the
// program composes its frames in memory and does not touch SDL.
bool DisplayServerAvailable();
// The display the environment names, as "DISPLAY=:0", for messages.
std::string DisplayName();

// How much a screen of screenW × screenH is enlarged (or shrunk) to show on a monitor with a usable
// area of usableW × usableH: a whole factor (at most 3) while 90 % of the area has room for it, else
// the fraction that fills 90 % of it.
double WindowScale(int screenW, int screenH, int usableW, int usableH);

class SdlWindowOutput final : public FrameOutput {
 public:
  // Opens a window titled `title` showing a geometry.width × geometry.height screen. Null with
  // `error` set when SDL cannot open a window.
  static std::unique_ptr<SdlWindowOutput> Open(FrameGeometry geometry, const std::string& title, std::string& error);

  class Key {
    friend class SdlWindowOutput;
    Key() = default;
  };
  explicit SdlWindowOutput(Key);
  ~SdlWindowOutput() override;
  SdlWindowOutput(const SdlWindowOutput&) = delete;
  SdlWindowOutput& operator=(const SdlWindowOutput&) = delete;

  FrameGeometry Geometry() const override { return geometry_; }
  bool Present(std::span<const uint16_t> pixels) override;
  // A new texture of the new size; the window keeps its scale.
  bool Resize(int width, int height) override;
  void SetTitle(const std::string& title) override;
  // The window turns as the phone it stands for: sideways it is wider than tall and shows the frame
  // turned a quarter, so that a frame drawn for the turned display is upright, and mouse positions
  // arrive in the turned screen's pixels.
  void ShowTurned(int rotationCode) override;
  // Shows the last frame again (after the window was uncovered).
  void Refresh();
  // The window's mouse, keys and close button; an uncovered window shows its last frame again.
  std::unique_ptr<EventSource> OpenInput(WindowSystem& windows, WindowHandle target, std::string& error) override;

 private:
  struct Deleter {
    void operator()(SDL_Window* window) const;
    void operator()(SDL_Renderer* renderer) const;
    void operator()(SDL_Texture* texture) const;
  };
  bool MakeTexture(FrameGeometry geometry, std::string& error);

  SdlSubsystem video_{SdlSubsystem::Kind::kVideo};
  // Declared in the order they are made, so they are destroyed texture first, window last.
  std::unique_ptr<SDL_Window, Deleter> window_;
  std::unique_ptr<SDL_Renderer, Deleter> renderer_;
  std::unique_ptr<SDL_Texture, Deleter> texture_;
  // The window's size as it is shown: the screen's, or its sides swapped while turned a quarter.
  int ShownWidth() const;
  int ShownHeight() const;

  FrameGeometry geometry_;
  double scale_ = 1.0;
  int turnDegrees_ = 0;  // clockwise, as SDL turns a copy
};

}  // namespace mivo::platform

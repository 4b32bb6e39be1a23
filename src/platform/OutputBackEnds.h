// The physical screens behind the three output modes, opened on request. Every mode opens the one
// kind of screen chosen when the device is made (ChooseScreenKind): a desktop window (RGB565 for
// the raw frame buffer and direct modes, RGB555 for the window mode), the Linux frame buffer, or a
// screen in memory, so that a headless run composes the same frames and a desktop never draws over
// its own display server.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/FrameOutput.h"
#include "platform/KernelInput.h"
#include "platform/Gles.h"

namespace mivo::platform {

enum class ScreenKind : uint8_t { kWindow, kFrameBuffer, kMemory };

// What `--output` asks for.
enum class OutputRequest : uint8_t { kAutomatic, kWindow, kFrameBuffer };

// headless (memory) wins; then what was asked for; without a request a window where a display
// server is named, else the frame buffer when the device is this machine and the frame buffer can
// be written (a kiosk on a console), else memory.
ScreenKind ChooseScreenKind(OutputRequest request, bool headless, bool displayServerNamed, bool simulated,
                            bool frameBufferWritable);

class OutputBackEnds {
 public:
  virtual ~OutputBackEnds() = default;
  // Mode 1: the raw frame buffer; its size and layout are the hardware's (a stand-in in memory is
  // width × height in RGB565).
  virtual std::unique_ptr<FrameOutput> OpenRawFrameBuffer(int width, int height, std::string& error) = 0;
  // Mode 2: a width × height surface in RGB565.
  virtual std::unique_ptr<FrameOutput> OpenDirectSurface(int width, int height, std::string& error) = 0;
  // Mode 3: a width × height surface in RGB555, resized when the system turns the screen.
  virtual std::unique_ptr<FrameOutput> OpenWindowSurface(int width, int height, std::string& error) = 0;
  // OpenGL ES 1.x drawing offscreen into a width × height frame (the album flow); null with `error`
  // set when it cannot be had or is switched off.
  virtual std::unique_ptr<Gles> OpenGles(int width, int height, std::string& error) = 0;
};

class SystemBackEnds final : public OutputBackEnds {
 public:
  // input: where a frame buffer (and, when it names a device, a screen in memory) reads touches and
  // keys from.
  SystemBackEnds(ScreenKind kind, KernelInputSettings input, std::string frameBufferDevice = "/dev/fb0");

  std::unique_ptr<FrameOutput> OpenRawFrameBuffer(int width, int height, std::string& error) override;
  std::unique_ptr<FrameOutput> OpenDirectSurface(int width, int height, std::string& error) override;
  std::unique_ptr<FrameOutput> OpenWindowSurface(int width, int height, std::string& error) override;
  // Mesa, with or without a display server (see MesaGles.h).
  std::unique_ptr<Gles> OpenGles(int width, int height, std::string& error) override;

 private:
  std::unique_ptr<FrameOutput> Open(FrameGeometry geometry, std::string& error);

  ScreenKind kind_;
  KernelInputSettings input_;
  std::string frameBufferDevice_;
};

}  // namespace mivo::platform

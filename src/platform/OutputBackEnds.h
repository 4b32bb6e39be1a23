// The physical screens behind the three output modes, opened on request. On Linux the raw frame
// buffer is /dev/fb0; the two window paths are a desktop window in RGB565 and in RGB555. Without a
// display server every path is a screen in memory, so a headless run composes the same frames.
#pragma once

#include <memory>
#include <string>

#include "platform/FrameOutput.h"
#include "platform/Gles.h"

namespace mivo::platform {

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
  // headless: every path is a screen in memory and SDL is never touched.
  explicit SystemBackEnds(bool headless, std::string frameBufferDevice = "/dev/fb0");

  std::unique_ptr<FrameOutput> OpenRawFrameBuffer(int width, int height, std::string& error) override;
  std::unique_ptr<FrameOutput> OpenDirectSurface(int width, int height, std::string& error) override;
  std::unique_ptr<FrameOutput> OpenWindowSurface(int width, int height, std::string& error) override;
  // Mesa, with or without a display server (see MesaGles.h).
  std::unique_ptr<Gles> OpenGles(int width, int height, std::string& error) override;

 private:
  bool headless_;
  std::string frameBufferDevice_;
};

}  // namespace mivo::platform

#include "platform/OutputBackEnds.h"

#include "platform/FrameBufferOutput.h"
#include "platform/MemoryOutput.h"
#include "platform/MesaGles.h"
#include "platform/SdlWindowOutput.h"

namespace mivo::platform {

namespace {

constexpr const char* kWindowTitle = "Mivo";

std::unique_ptr<FrameOutput> OpenSurface(bool headless, FrameGeometry geometry, std::string& error) {
  if (headless) return std::make_unique<MemoryOutput>(geometry);
  return SdlWindowOutput::Open(geometry, kWindowTitle, error);
}

}  // namespace

SystemBackEnds::SystemBackEnds(bool headless, std::string frameBufferDevice)
    : headless_(headless), frameBufferDevice_(std::move(frameBufferDevice)) {}

std::unique_ptr<FrameOutput> SystemBackEnds::OpenRawFrameBuffer(int width, int height, std::string& error) {
  if (headless_) return std::make_unique<MemoryOutput>(FrameGeometry{width, height, FramePixelLayout::kRgb565});
  return FrameBufferOutput::Open(frameBufferDevice_, error);
}

std::unique_ptr<FrameOutput> SystemBackEnds::OpenDirectSurface(int width, int height, std::string& error) {
  return OpenSurface(headless_, {width, height, FramePixelLayout::kRgb565}, error);
}

std::unique_ptr<FrameOutput> SystemBackEnds::OpenWindowSurface(int width, int height, std::string& error) {
  return OpenSurface(headless_, {width, height, FramePixelLayout::kRgb555}, error);
}

std::unique_ptr<Gles> SystemBackEnds::OpenGles(int width, int height, std::string& error) {
  return OpenMesaGles(width, height, error);
}

}  // namespace mivo::platform

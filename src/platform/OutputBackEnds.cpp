/*
 * Chooses one kind of physical screen and opens that kind for each of the three output modes, plus
 * an offscreen GLES context. ChooseScreenKind is a pure decision over flags the caller supplies.
 * SystemBackEnds stores the chosen kind, the input settings and the frame buffer device path.
 * Every Open* method builds a geometry and forwards it to the private Open, which switches on the
 * stored kind.
 */
#include "platform/OutputBackEnds.h"

#include "platform/FrameBufferOutput.h"
#include "platform/MemoryOutput.h"
#include "platform/MesaGles.h"
#include "platform/SdlWindowOutput.h"

namespace mivo::platform {

namespace {
constexpr const char* kWindowTitle = "Mivo";
}  // namespace

// The order of the checks matters: headless beats even an explicit request. For example,
// kAutomatic with no display server, not simulated and a writable frame buffer gives kFrameBuffer;
// the same call with simulated set gives kMemory.
ScreenKind ChooseScreenKind(OutputRequest request, bool headless, bool displayServerNamed, bool simulated,
                            bool frameBufferWritable) {
  if (headless) return ScreenKind::kMemory;
  if (request == OutputRequest::kWindow) return ScreenKind::kWindow;
  if (request == OutputRequest::kFrameBuffer) return ScreenKind::kFrameBuffer;
  if (displayServerNamed) return ScreenKind::kWindow;
  return !simulated && frameBufferWritable ? ScreenKind::kFrameBuffer : ScreenKind::kMemory;
}

SystemBackEnds::SystemBackEnds(ScreenKind kind, KernelInputSettings input, std::string frameBufferDevice)
    : kind_(kind), input_(std::move(input)), frameBufferDevice_(std::move(frameBufferDevice)) {}

std::unique_ptr<FrameOutput> SystemBackEnds::Open(FrameGeometry geometry, std::string& error) {
  switch (kind_) {
    case ScreenKind::kWindow: return SdlWindowOutput::Open(geometry, kWindowTitle, error);
    // The frame buffer takes its size and layout from the device, so geometry is not passed; only
    // the device path and the input settings are.
    case ScreenKind::kFrameBuffer: return FrameBufferOutput::Open(frameBufferDevice_, error, input_);
    // Memory breaks out of the switch to the return below, which also serves any value outside the
    // three kinds.
    case ScreenKind::kMemory: break;
  }
  return std::make_unique<MemoryOutput>(geometry, input_);
}

std::unique_ptr<FrameOutput> SystemBackEnds::OpenRawFrameBuffer(int width, int height, std::string& error) {
  // The raw frame buffer and direct modes request identical RGB565 geometry; only the window mode
  // asks for RGB555.
  return Open({width, height, FramePixelLayout::kRgb565}, error);
}

std::unique_ptr<FrameOutput> SystemBackEnds::OpenDirectSurface(int width, int height, std::string& error) {
  return Open({width, height, FramePixelLayout::kRgb565}, error);
}

std::unique_ptr<FrameOutput> SystemBackEnds::OpenWindowSurface(int width, int height, std::string& error) {
  return Open({width, height, FramePixelLayout::kRgb555}, error);
}

std::unique_ptr<Gles> SystemBackEnds::OpenGles(int width, int height, std::string& error) {
  // The chosen screen kind plays no part here; GLES always goes through Mesa.
  return OpenMesaGles(width, height, error);
}

}  // namespace mivo::platform

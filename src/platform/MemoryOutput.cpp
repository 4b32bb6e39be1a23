/*
 * Keeps the latest frame in memory and counts how many have been presented. Input comes from a
 * kernel input source only when the settings name a device. A resize drops the stored frame, so
 * SaveLastFrame fails until the next present.
 */
#include "platform/MemoryOutput.h"

#include <algorithm>

#include "platform/KernelInputSource.h"
#include "platform/PngWriter.h"
#include "platform/WindowSystem.h"

namespace mivo::platform {

bool MemoryOutput::Present(std::span<const uint16_t> pixels) {
  // A 240 × 320 screen needs exactly 76800 pixels; any other count is refused, and the frame is
  // neither stored nor counted.
  if (pixels.size() != static_cast<size_t>(geometry_.width) * static_cast<size_t>(geometry_.height)) return false;
  // assign() reuses the buffer, so a steady stream of frames allocates nothing.
  lastFrame_.assign(pixels.begin(), pixels.end());
  ++framesPresented_;
  return true;
}

bool MemoryOutput::Resize(int width, int height) {
  if (width <= 0 || height <= 0) return false;
  geometry_.width = width;
  geometry_.height = height;
  lastFrame_.clear();
  return true;
}

std::unique_ptr<EventSource> MemoryOutput::OpenInput(WindowSystem& windows, WindowHandle target, std::string& error) {
  if (!input_.device) return nullptr;
  // The source is given the window system's clock, so recorded touches follow its time.
  return KernelInputSource::Open(windows, windows.Time(), target, input_, geometry_.width, geometry_.height, error);
}

bool MemoryOutput::SaveLastFrame(const std::filesystem::path& file) const {
  if (lastFrame_.empty()) return false;
  return WritePng(file, geometry_.width, geometry_.height, lastFrame_, geometry_.layout);
}

}  // namespace mivo::platform

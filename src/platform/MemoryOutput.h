// The headless screen: frames are kept in memory instead of being shown. Tests and scenarios look at
// the last presented frame or save it as a PNG.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "platform/FrameOutput.h"
#include "platform/KernelInput.h"

namespace mivo::platform {

class MemoryOutput final : public FrameOutput {
 public:
  // input: a memory screen reads touches and keys only from the device that names (a recording of
  // a touch panel, in tests).
  explicit MemoryOutput(FrameGeometry geometry, KernelInputSettings input = {})
      : geometry_(geometry), input_(std::move(input)) {}

  FrameGeometry Geometry() const override { return geometry_; }
  bool Present(std::span<const uint16_t> pixels) override;
  bool Resize(int width, int height) override;
  std::unique_ptr<EventSource> OpenInput(WindowSystem& windows, WindowHandle target, std::string& error) override;
  // Kept as a window would show it, for tests to read.
  void SetTitle(const std::string& title) override { title_ = title; }
  const std::string& Title() const { return title_; }

  // The last frame presented; empty before the first one and after a resize.
  std::span<const uint16_t> LastFrame() const { return lastFrame_; }
  uint64_t FramesPresented() const { return framesPresented_; }
  // False when there is no frame yet or the file cannot be written.
  bool SaveLastFrame(const std::filesystem::path& file) const;

 private:
  FrameGeometry geometry_;
  std::vector<uint16_t> lastFrame_;
  uint64_t framesPresented_ = 0;
  std::string title_;
  KernelInputSettings input_;
};

}  // namespace mivo::platform

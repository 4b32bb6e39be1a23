// The Linux frame buffer (/dev/fb0) as the screen: the device's memory is mapped once and every
// frame is copied into it row by row. Only 16-bit RGB565 and RGB555 buffers are taken; any other
// layout is refused, so the caller falls back to another output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/FrameBufferBlank.h"
#include "platform/FrameOutput.h"
#include "platform/KernelInput.h"

namespace mivo::platform {

// How the frame buffer driver describes one colour channel: first bit and number of bits.
struct ChannelBits {
  uint32_t offset = 0;
  uint32_t length = 0;
};

// RGB565 or RGB555 when the driver's layout is one of them; nullopt for anything else.
std::optional<FramePixelLayout> ClassifyFrameBufferLayout(uint32_t bitsPerPixel, ChannelBits red, ChannelBits green,
                                                          ChannelBits blue);

class FrameBufferOutput final : public FrameOutput {
 public:
  // Null with `error` set when the device cannot be opened, is not a frame buffer, has a layout
  // other than RGB565/RGB555, or cannot be mapped.
  // `input`: where touches and keys come from (KernelInputSource).
  static std::unique_ptr<FrameBufferOutput> Open(const std::filesystem::path& device, std::string& error,
                                                 KernelInputSettings input = {});

  // Only Open makes one (the key keeps others from building an unmapped output).
  class Key {
    friend class FrameBufferOutput;
    Key() = default;
  };
  explicit FrameBufferOutput(Key) {}
  ~FrameBufferOutput() override;
  FrameBufferOutput(const FrameBufferOutput&) = delete;
  FrameBufferOutput& operator=(const FrameBufferOutput&) = delete;

  FrameGeometry Geometry() const override { return geometry_; }
  bool Present(std::span<const uint16_t> pixels) override;
  // The panel powered down or lit through the driver's blanking (FBIOBLANK).
  bool SwitchPanel(bool on) override;
  // The kernel's touch screen and keys.
  std::unique_ptr<EventSource> OpenInput(WindowSystem& windows, WindowHandle target, std::string& error) override;

 private:
  int fd_ = -1;
  uint8_t* mapped_ = nullptr;
  size_t mappedBytes_ = 0;
  size_t firstPixel_ = 0;  // byte offset of the visible area's top-left pixel
  size_t rowBytes_ = 0;
  FrameGeometry geometry_;
  KernelInputSettings input_;
  FrameBufferBlank blank_{-1};
};

}  // namespace mivo::platform

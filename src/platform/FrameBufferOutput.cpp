/*
 * Open checks the device step by step (open it, query both screen descriptions, classify the pixel
 * layout, fit the visible area into device memory, map it) and fills the geometry and offsets only
 * after every check passes. Each failure returns null with a message naming the device, plus
 * errno's text where a system call failed. Present writes each frame through the mapping at the
 * visible area's offset, and the blanking helper and input settings kept by Open serve SwitchPanel
 * and OpenInput.
 */
#include "platform/FrameBufferOutput.h"

#include "platform/KernelInputSource.h"
#include "platform/WindowSystem.h"

#include <fcntl.h>
#include <linux/fb.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace mivo::platform {

namespace {

bool Is(ChannelBits channel, uint32_t offset, uint32_t length) {
  return channel.offset == offset && channel.length == length;
}

// Has to run right after the failing call, before anything else can change errno.
std::string Describe(const std::filesystem::path& device, const char* what) {
  return device.string() + ": " + what + " (" + std::strerror(errno) + ")";
}

}  // namespace

std::optional<FramePixelLayout> ClassifyFrameBufferLayout(uint32_t bitsPerPixel, ChannelBits red, ChannelBits green,
                                                          ChannelBits blue) {
  // Both accepted layouts keep blue in the low five bits of a 16-bit pixel, so anything else is
  // refused first; RGB555 then differs by red at bit 10 and a five-bit green.
  if (bitsPerPixel != 16 || !Is(blue, 0, 5)) return std::nullopt;
  if (Is(red, 11, 5) && Is(green, 5, 6)) return FramePixelLayout::kRgb565;
  if (Is(red, 10, 5) && Is(green, 5, 5)) return FramePixelLayout::kRgb555;
  return std::nullopt;
}

std::unique_ptr<FrameBufferOutput> FrameBufferOutput::Open(const std::filesystem::path& device, std::string& error,
                                                           KernelInputSettings input) {
  // Built before the first call, so an early return destroys it and the destructor closes any
  // descriptor already opened.
  auto output = std::make_unique<FrameBufferOutput>(Key());
  output->fd_ = ::open(device.c_str(), O_RDWR | O_CLOEXEC);
  if (output->fd_ < 0) {
    error = Describe(device, "cannot open");
    return nullptr;
  }
  fb_var_screeninfo variable{};
  fb_fix_screeninfo fixed{};
  if (::ioctl(output->fd_, FBIOGET_VSCREENINFO, &variable) != 0 || ::ioctl(output->fd_, FBIOGET_FSCREENINFO, &fixed) != 0) {
    error = Describe(device, "not a frame buffer");
    return nullptr;
  }
  auto layout = ClassifyFrameBufferLayout(variable.bits_per_pixel, {variable.red.offset, variable.red.length},
                                          {variable.green.offset, variable.green.length},
                                          {variable.blue.offset, variable.blue.length});
  if (!layout || fixed.type != FB_TYPE_PACKED_PIXELS) {
    error = device.string() + ": pixel layout is neither RGB565 nor RGB555";
    return nullptr;
  }
  const size_t rowBytes = fixed.line_length;
  // The x offset counts 2 bytes per pixel because only 16-bit layouts pass; yoffset 480 with
  // 1280-byte rows starts at byte 614400.
  const size_t firstPixel = static_cast<size_t>(variable.yoffset) * rowBytes + static_cast<size_t>(variable.xoffset) * 2;
  const size_t needed = firstPixel + static_cast<size_t>(variable.yres) * rowBytes;
  // Rows must hold the visible width and the whole visible area must end inside smem_len, so
  // Present's copies stay in the mapping: 480 rows of 1280 bytes from offset 0 need 614400 bytes.
  if (variable.xres == 0 || variable.yres == 0 || rowBytes < variable.xres * 2u || needed > fixed.smem_len) {
    error = device.string() + ": visible area does not fit the frame buffer memory";
    return nullptr;
  }
  // The whole device memory is mapped from offset 0; firstPixel_ picks the visible area inside it.
  void* mapped = ::mmap(nullptr, fixed.smem_len, PROT_READ | PROT_WRITE, MAP_SHARED, output->fd_, 0);
  if (mapped == MAP_FAILED) {
    error = Describe(device, "cannot map");
    return nullptr;
  }
  output->mapped_ = static_cast<uint8_t*>(mapped);
  output->mappedBytes_ = fixed.smem_len;
  output->firstPixel_ = firstPixel;
  output->rowBytes_ = rowBytes;
  output->geometry_ = {static_cast<int>(variable.xres), static_cast<int>(variable.yres), *layout};
  output->input_ = std::move(input);
  // Replaces the placeholder helper built with -1, now that the descriptor is open.
  output->blank_ = FrameBufferBlank(output->fd_);
  return output;
}

FrameBufferOutput::~FrameBufferOutput() {
  // Guarded because an output that failed part-way through Open holds a descriptor but no mapping.
  if (mapped_) ::munmap(mapped_, mappedBytes_);
  if (fd_ >= 0) ::close(fd_);
}

std::unique_ptr<EventSource> FrameBufferOutput::OpenInput(WindowSystem& windows, WindowHandle target,
                                                          std::string& error) {
  return KernelInputSource::Open(windows, windows.Time(), target, input_, geometry_.width, geometry_.height, error);
}

bool FrameBufferOutput::SwitchPanel(bool on) { return blank_.Switch(on); }

bool FrameBufferOutput::Present(std::span<const uint16_t> pixels) {
  const size_t width = static_cast<size_t>(geometry_.width);
  // A 320×240 screen needs exactly 76800 values; any other count is refused before the mapping is
  // touched.
  if (pixels.size() != width * static_cast<size_t>(geometry_.height)) return false;
  uint8_t* row = mapped_ + firstPixel_;
  // One copy when the driver pads no row; else row by row.
  if (rowBytes_ == width * 2) {
    std::memcpy(row, pixels.data(), pixels.size_bytes());
    return true;
  }
  for (size_t y = 0; y < static_cast<size_t>(geometry_.height); ++y, row += rowBytes_) {
    // Each row copies width × 2 bytes and skips the driver's padding up to rowBytes_.
    std::memcpy(row, pixels.data() + y * width, width * 2);
  }
  return true;
}

}  // namespace mivo::platform

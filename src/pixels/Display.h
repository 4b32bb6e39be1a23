// The screen as drawing sees it: a 16-bit back buffer in the screen's own pixel format and layout,
// the rotation folded into a logical origin and steps, the selected brush and pen, and the hook that
// hands a finished frame to the screen output.
//
// Every drawing operation addresses logical pixels; logical (x, y) is the back-buffer element
// logicalOrigin() + x × logicalXStep() + y × logicalYStep(), so a rotation costs nothing per frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "pixels/PixelFormat.h"

namespace mivo {

enum class OutputMode : uint8_t { kNone = 0, kRawFrameBuffer = 1, kDirectDraw = 2, kGdi = 3 };

enum DisplayError : int {
  kDisplayOk = 0,
  kErrorNoOutputPath = 100,
  kErrorNoBackBufferMemory = 102,
  kErrorSuspended = 105,
  kErrorNullObject = 113,
};

inline constexpr uint32_t kPenKind = 10000;
inline constexpr uint32_t kBrushKind = 10001;

// A brush (kind kBrushKind) or pen (kind kPenKind) of one pixel colour.
struct Brush {
  uint32_t kind = kBrushKind;
  uint16_t colour = 0;
  friend bool operator==(const Brush&, const Brush&) = default;
};
using Pen = Brush;
constexpr Brush MakeBrush(uint16_t colour) { return Brush{kBrushKind, colour}; }
constexpr Pen MakePen(uint16_t colour) { return Pen{kPenKind, colour}; }

// Rotation codes as the system reports the display orientation.
inline constexpr int kRotation0 = 0;
inline constexpr int kRotation90 = 1;
inline constexpr int kRotation180 = 2;
inline constexpr int kRotation270 = 4;

class Display;
// Copies the finished back buffer to the screen; true when the frame got there.
using FramePresenter = std::function<bool(const Display&)>;

class Display {
 public:
  Display() = default;

  // Allocates a width × height back buffer (contents 0) and resets the rotation to 0. Without memory
  // the error becomes kErrorNoBackBufferMemory and the display keeps its old buffer.
  bool SetUpBackBuffer(int width, int height, PixelFormat format);
  // Code 0, 1 (90°), 2 (180°) or 4 (270°); any other code changes nothing and returns false.
  bool SetRotation(int code);

  const PixelFormat& pixelFormat() const { return format_; }
  int physicalWidth() const { return width_; }
  int physicalHeight() const { return height_; }
  // Physical pixel step and row step of the back buffer, in bytes.
  int xStep() const { return xStepBytes_; }
  int yStep() const { return yStepBytes_; }

  int rotation() const { return rotation_; }
  bool sideways() const { return rotation_ == kRotation90 || rotation_ == kRotation270; }
  int logicalWidth() const { return logicalWidth_; }
  int logicalHeight() const { return logicalHeight_; }
  // Logical steps and origin are in back-buffer elements (uint16), not bytes.
  ptrdiff_t logicalXStep() const { return logicalXStep_; }
  ptrdiff_t logicalYStep() const { return logicalYStep_; }
  size_t logicalOrigin() const { return logicalOrigin_; }

  std::span<uint16_t> backBuffer() { return backBuffer_; }
  std::span<const uint16_t> backBuffer() const { return backBuffer_; }
  size_t pixelCount() const { return backBuffer_.size(); }
  size_t byteSize() const { return backBuffer_.size() * sizeof(uint16_t); }
  // The back-buffer element of logical pixel (x, y); the caller keeps (x, y) on the screen.
  uint16_t& LogicalPixel(int x, int y) {
    return backBuffer_[static_cast<size_t>(static_cast<ptrdiff_t>(logicalOrigin_) + x * logicalXStep_ +
                                           y * logicalYStep_)];
  }

  uint16_t MakeColour(uint8_t red, uint8_t green, uint8_t blue) const { return format_.MakeColour(red, green, blue); }
  // Every byte of the back buffer becomes value.
  void Clear(uint8_t value);

  // Each returns the previously selected object of its kind. A null object sets kErrorNullObject
  // and an object of the other kind changes nothing; both return nothing.
  std::optional<Brush> SelectBrush(const Brush* brush);
  std::optional<Pen> SelectPen(const Pen* pen);
  const std::optional<Brush>& selectedBrush() const { return brush_; }
  const std::optional<Pen>& selectedPen() const { return pen_; }

  // Hands the back buffer to the presenter. Refused with kErrorSuspended while suspended and with
  // kErrorNoOutputPath without a presenter.
  bool Present();
  void SetPresenter(FramePresenter presenter) { presenter_ = std::move(presenter); }
  bool suspended() const { return suspended_; }
  void SetSuspended(bool suspended) { suspended_ = suspended; }
  OutputMode outputMode() const { return outputMode_; }
  void SetOutputMode(OutputMode mode) { outputMode_ = mode; }
  int lastError() const { return lastError_; }
  void SetLastError(int error) { lastError_ = error; }

 private:
  std::optional<Brush> Select(std::optional<Brush>& slot, const Brush* object, uint32_t kind);

  PixelFormat format_ = kRgb565;
  int width_ = 0;
  int height_ = 0;
  int xStepBytes_ = 0;
  int yStepBytes_ = 0;
  int rotation_ = kRotation0;
  int logicalWidth_ = 0;
  int logicalHeight_ = 0;
  ptrdiff_t logicalXStep_ = 0;
  ptrdiff_t logicalYStep_ = 0;
  size_t logicalOrigin_ = 0;
  std::vector<uint16_t> backBuffer_;
  std::optional<Brush> brush_;
  std::optional<Pen> pen_;
  FramePresenter presenter_;
  bool suspended_ = false;
  OutputMode outputMode_ = OutputMode::kNone;
  int lastError_ = kDisplayOk;
};

}  // namespace mivo

/*
 * Shows the program's 16-bit frames in a desktop window through SDL. Open claims the video
 * subsystem and picks a scale from the monitor's usable area. It then creates the window, a
 * software renderer and a streaming texture, and clears the window to black. Present copies a
 * frame into the texture, and Refresh draws it, turned by whatever ShowTurned last set. The
 * renderer's logical size is always the shown screen size, sides swapped while sideways, so SDL
 * scales both the picture and the mouse coordinates. Resize keeps the scale, and OpenInput's event
 * source calls Refresh when the window is uncovered.
 */
#include "platform/SdlWindowOutput.h"

#include "platform/SdlEventSource.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace mivo::platform {

namespace {

constexpr double kScreenShare = 0.9;
constexpr int kLargestWholeScale = 3;

uint32_t SdlFormat(FramePixelLayout layout) {
  return layout == FramePixelLayout::kRgb565 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB555;
}

// Rounded, but never below 1: a side of 240 at scale 0.5 gives 120, while a side of 1 at 0.3 would
// round to 0 and becomes 1.
int ScaledSide(int side, double scale) { return std::max(1, static_cast<int>(std::lround(side * scale))); }

bool Sideways(int degrees) { return degrees == 90 || degrees == 270; }

// The quarter turns of the system's rotation codes, clockwise: code 1 puts the logical origin at the
// physical bottom-left, which a clockwise quarter turn brings to the top-left.
int DegreesFor(int rotationCode) {
  switch (rotationCode) {
    case 1: return 90;
    case 2: return 180;
    case 4: return 270;
    default: return 0;
  }
}

bool Named(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && value[0] != '\0';
}

}  // namespace

bool DisplayServerAvailable() { return Named("DISPLAY") || Named("WAYLAND_DISPLAY"); }

std::string DisplayName() {
  for (const char* variable : {"WAYLAND_DISPLAY", "DISPLAY"}) {
    if (Named(variable)) return std::string(variable) + "=" + std::getenv(variable);
  }
  return "(none named)";
}

double WindowScale(int screenW, int screenH, int usableW, int usableH) {
  if (screenW <= 0 || screenH <= 0 || usableW <= 0 || usableH <= 0) return 1.0;
  // Worked case: a 240×320 screen on a 1920×1040 usable area gives min(1728/240 = 7.2, 936/320 =
  // 2.925) = 2.925, and the next line turns that into the whole factor 2.
  const double fit = std::min(usableW * kScreenShare / screenW, usableH * kScreenShare / screenH);
  // At 1.0 or more the factor is a whole number no larger than kLargestWholeScale; below 1.0 the
  // fraction is returned as is: 240×320 on 300×300 gives min(1.125, 0.84375) = 0.84375.
  if (fit >= 1.0) return std::min<double>(std::floor(fit), kLargestWholeScale);
  return fit;
}

void SdlWindowOutput::Deleter::operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
void SdlWindowOutput::Deleter::operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
void SdlWindowOutput::Deleter::operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }

SdlWindowOutput::SdlWindowOutput(Key) {}
SdlWindowOutput::~SdlWindowOutput() = default;

std::unique_ptr<SdlWindowOutput> SdlWindowOutput::Open(FrameGeometry geometry, const std::string& title,
                                                       std::string& error) {
  if (geometry.width <= 0 || geometry.height <= 0) {
    error = "screen size " + std::to_string(geometry.width) + "x" + std::to_string(geometry.height);
    return nullptr;
  }
  auto output = std::make_unique<SdlWindowOutput>(Key());
  if (!output->video_.ok()) {
    error = "cannot open the display " + DisplayName() + " (" + output->video_.error() +
            "); --headless runs without a window";
    return nullptr;
  }
  SDL_Rect usable{};
  // When the usable area cannot be read, scale_ stays at 1.0.
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    output->scale_ = WindowScale(geometry.width, geometry.height, usable.w, usable.h);
  }
  output->window_.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                         ScaledSide(geometry.width, output->scale_),
                                         ScaledSide(geometry.height, output->scale_),
                                         SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE));
  if (!output->window_) {
    error = std::string("SDL window: ") + SDL_GetError();
    return nullptr;
  }
  output->renderer_.reset(SDL_CreateRenderer(output->window_.get(), -1, SDL_RENDERER_SOFTWARE));
  if (!output->renderer_) {
    error = std::string("SDL renderer: ") + SDL_GetError();
    return nullptr;
  }
  // MakeTexture also sets the logical size and geometry_, so it comes after the renderer exists.
  if (!output->MakeTexture(geometry, error)) return nullptr;
  // A black window until the first frame, rather than whatever the window system left there.
  SDL_SetRenderDrawColor(output->renderer_.get(), 0, 0, 0, 255);
  SDL_RenderClear(output->renderer_.get());
  SDL_RenderPresent(output->renderer_.get());
  return output;
}

bool SdlWindowOutput::MakeTexture(FrameGeometry geometry, std::string& error) {
  // The texture is built in a local, so on failure texture_ and geometry_ keep their old values,
  // which Resize relies on.
  std::unique_ptr<SDL_Texture, Deleter> texture(SDL_CreateTexture(
      renderer_.get(), SdlFormat(geometry.layout), SDL_TEXTUREACCESS_STREAMING, geometry.width, geometry.height));
  if (!texture) {
    error = std::string("SDL texture: ") + SDL_GetError();
    return false;
  }
  // The logical size makes SDL scale the frame to the window and turn mouse positions back into
  // screen pixels (of the turned screen while the window is turned).
  const bool sideways = Sideways(turnDegrees_);
  // A sideways window swaps the sides: a 240×320 screen turned 90° gets a logical size of 320×240.
  if (SDL_RenderSetLogicalSize(renderer_.get(), sideways ? geometry.height : geometry.width,
                               sideways ? geometry.width : geometry.height) != 0) {
    error = std::string("SDL logical size: ") + SDL_GetError();
    return false;
  }
  texture_ = std::move(texture);
  geometry_ = geometry;
  return true;
}

bool SdlWindowOutput::Present(std::span<const uint16_t> pixels) {
  // One uint16_t per pixel; a buffer of any other length is refused before the texture is touched,
  // and each row is width × 2 bytes.
  if (pixels.size() != static_cast<size_t>(geometry_.width) * static_cast<size_t>(geometry_.height)) return false;
  if (SDL_UpdateTexture(texture_.get(), nullptr, pixels.data(), geometry_.width * 2) != 0) return false;
  Refresh();
  return true;
}

std::unique_ptr<EventSource> SdlWindowOutput::OpenInput(WindowSystem& windows, WindowHandle target,
                                                         std::string& error) {
  std::unique_ptr<SdlEventSource> source = SdlEventSource::Create(windows, target, error);
  // The handler holds this output's pointer, so the output has to outlive the returned source.
  if (source) source->SetExposedHandler([this] { Refresh(); });
  return source;
}

void SdlWindowOutput::SetTitle(const std::string& title) { SDL_SetWindowTitle(window_.get(), title.c_str()); }
int SdlWindowOutput::ShownWidth() const { return Sideways(turnDegrees_) ? geometry_.height : geometry_.width; }
int SdlWindowOutput::ShownHeight() const { return Sideways(turnDegrees_) ? geometry_.width : geometry_.height; }

void SdlWindowOutput::Refresh() {
  SDL_RenderClear(renderer_.get());
  if (turnDegrees_ == 0) {
    SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, nullptr);
  } else {
    // The frame turned about its centre, which is the turned window's centre.
    const SDL_Rect frame{(ShownWidth() - geometry_.width) / 2, (ShownHeight() - geometry_.height) / 2,
                         geometry_.width, geometry_.height};
    SDL_RenderCopyEx(renderer_.get(), texture_.get(), nullptr, &frame, turnDegrees_, nullptr, SDL_FLIP_NONE);
  }
  SDL_RenderPresent(renderer_.get());
}

void SdlWindowOutput::ShowTurned(int rotationCode) {
  const int degrees = DegreesFor(rotationCode);
  // Unknown rotation codes map to 0, and a repeated turn changes nothing.
  if (degrees == turnDegrees_) return;
  turnDegrees_ = degrees;
  // The logical size is set first, then the window is resized to the swapped sides at the same
  // scale, so mouse positions and size agree before the redraw.
  SDL_RenderSetLogicalSize(renderer_.get(), ShownWidth(), ShownHeight());
  SDL_SetWindowSize(window_.get(), ScaledSide(ShownWidth(), scale_), ScaledSide(ShownHeight(), scale_));
  Refresh();
}

bool SdlWindowOutput::Resize(int width, int height) {
  if (width <= 0 || height <= 0) return false;
  // An unchanged size answers true without making a new texture.
  if (width == geometry_.width && height == geometry_.height) return true;
  std::string error;
  if (!MakeTexture({width, height, geometry_.layout}, error)) return false;
  // The size comes from ShownWidth and ShownHeight, so a turned window keeps its sides swapped
  // after a resize.
  SDL_SetWindowSize(window_.get(), ScaledSide(ShownWidth(), scale_), ScaledSide(ShownHeight(), scale_));
  return true;
}

}  // namespace mivo::platform

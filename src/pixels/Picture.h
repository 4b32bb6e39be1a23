// Picture files (skin graphics, album art) decoded into surfaces at the size they are shown at.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/DeviceFileSystem.h"
#include "platform/PictureDecoder.h"
#include "pixels/Display.h"
#include "pixels/Surface.h"

namespace mivo {

// How LoadPicture sizes a picture.
inline constexpr int kFitNatural = 0;    // as stored
inline constexpr int kFitThumbnail = 2;  // shrunk to cover the box, unless it is no larger than it
inline constexpr int kFitInside = 4;     // scaled to fit inside the box, keeping its shape

// What loading a picture needs. The decoder belongs to the calling thread: a worker that loads
// pictures brings its own.
struct PictureContext {
  const Display& display;
  const platform::DeviceFileSystem& files;
  platform::PictureDecoder& decoder;
};

// Files larger than this are not read (no picture the program shows comes near it).
inline constexpr uint64_t kMaxPictureFileBytes = uint64_t{64} << 20;

// Decodes the picture at the device path into the surface, sized by fitMode within boxW × boxH
// (with fitMode ≠ 0 a box of 0 × 0 is the screen, turned with the display). A PNG with transparency
// gets a coverage plane of (alpha + 1) >> 3; other pictures have none. No path (nullopt) captures the
// back buffer instead. False for a missing, unreadable or undecodable file; the surface then draws
// nothing (its size may already be the target size).
bool LoadPicture(PictureContext& context, Surface& surface, std::optional<std::u16string_view> path, int fitMode,
                 int boxW, int boxH);

// LoadPicture on a file already in memory; pngName says whether the file's name ends in ".png"
// (HasPngName).
bool LoadPictureFromBytes(PictureContext& context, Surface& surface, std::span<const uint8_t> file, bool pngName,
                          int fitMode, int boxW, int boxH);

// Whether the name ends in ".png", in any case: only such pictures get a coverage plane.
bool HasPngName(std::u16string_view path);

// The size fitMode 2 gives a W × H picture in a boxW × boxH box (its natural size when the box's
// larger side reaches either side of the picture).
void ThumbnailSize(int boxW, int boxH, int& w, int& h);

}  // namespace mivo

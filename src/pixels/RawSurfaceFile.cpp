/*
 * Saves a surface as a fixed header followed by its whole pixel buffer exactly as held in memory,
 * and loads it back. SaveRaw encodes the header and passes both parts to an atomic writer that
 * replaces the file on Commit. LoadRaw reads no more than the header plus kMaxSurfaceBytes and
 * hands the bytes to ParseRawSurface. ParseRawSurface checks the header and lets
 * Surface::AssignPixelBytes copy the pixels. Any failure leaves dst 0 × 0 without coverage, while
 * its buffers stay allocated.
 */
#include "pixels/RawSurfaceFile.h"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <ctime>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/BufferedFile.h"

namespace mivo {

// Pixels are stored as they are in memory, and the file is little-endian.
static_assert(std::endian::native == std::endian::little, "the raw surface file needs a little-endian host");

namespace {

// Offset between the 1601 and 1970 epochs, used to turn Unix seconds into the time stamp's epoch.
constexpr int64_t kSecondsFrom1601To1970 = 11644473600;
constexpr int64_t kFileTimeUnitsPerSecond = 10'000'000;

// Callers keep at + 3 inside bytes; ParseRawSurface checks for a whole header before reading.
uint32_t ReadLe32(std::span<const uint8_t> bytes, size_t at) {
  return uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8 | uint32_t{bytes[at + 2]} << 16 |
         uint32_t{bytes[at + 3]} << 24;
}

void WriteLe32(std::span<uint8_t> bytes, size_t at, uint32_t value) {
  for (size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Layout: width at 0, height at 4, the full pixelCapacity at 8 (which can exceed width × height ×
// 2), then the time stamp's low and high words at 12 and 16.
std::array<uint8_t, kRawSurfaceHeaderSize> EncodeHeader(const Surface& src, uint64_t fileTime) {
  std::array<uint8_t, kRawSurfaceHeaderSize> header{};
  WriteLe32(header, 0, static_cast<uint32_t>(src.width()));
  WriteLe32(header, 4, static_cast<uint32_t>(src.height()));
  WriteLe32(header, 8, src.pixelCapacity());
  WriteLe32(header, 12, static_cast<uint32_t>(fileTime));
  WriteLe32(header, 16, static_cast<uint32_t>(fileTime >> 32));
  return header;
}

// The whole file, or as much of it as a raw surface can use.
bool ReadUsableBytes(const std::filesystem::path& path, std::vector<uint8_t>& bytes) {
  platform::BufferedFile file = platform::BufferedFile::Open(path, "rb");
  const int64_t size = file ? file.Size() : -1;
  if (size < 0) return false;
  // Bytes past header plus kMaxSurfaceBytes could never be accepted by AssignPixelBytes, so a huge
  // file costs no more memory than this.
  const uint64_t usable = std::min<uint64_t>(static_cast<uint64_t>(size), kRawSurfaceHeaderSize + kMaxSurfaceBytes);
  bytes.resize(static_cast<size_t>(usable));
  // A short read shrinks the vector, so the parser sees only bytes that actually arrived.
  bytes.resize(file.Read(bytes.data(), bytes.size()));
  return true;
}

}  // namespace

uint64_t LocalFileTimeNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  // The part of now below whole seconds, in 100-nanosecond units.
  const int64_t fraction =
      std::chrono::duration_cast<std::chrono::nanoseconds>(now - std::chrono::system_clock::from_time_t(seconds))
          .count() /
      100;
  // tm_gmtoff shifts UTC to local time; e.g. at UTC+1 with seconds 0 the result is (3600 +
  // 11644473600) × 10^7 plus the fraction.
  return static_cast<uint64_t>((seconds + local.tm_gmtoff + kSecondsFrom1601To1970) * kFileTimeUnitsPerSecond +
                               fraction);
}

bool SaveRaw(const Surface& src, const std::filesystem::path& path, uint64_t fileTime) {
  // A 0 × 0 picture that kept its buffer would store bytes that stand for nothing.
  if (src.pixelCapacity() == 0 || src.width() <= 0 || src.height() <= 0) return false;
  const auto header = EncodeHeader(src, fileTime);
  const std::span<const uint8_t> pixels = src.PixelBufferBytes();
  platform::AtomicFileWriter writer(path);
  // The chain stops at the first failure, so Commit runs only after both writes succeeded.
  return writer.IsOpen() && writer.Write(header.data(), header.size()) && writer.Write(pixels.data(), pixels.size()) &&
         writer.Commit();
}

bool SaveRaw(const Surface& src, const std::filesystem::path& path) { return SaveRaw(src, path, LocalFileTimeNow()); }

bool ParseRawSurface(std::span<const uint8_t> bytes, Surface& dst, uint64_t& fileTime) {
  if (bytes.size() >= kRawSurfaceHeaderSize) {
    // Read as signed, so a stored value of 2^31 or more turns negative and AssignPixelBytes
    // refuses it.
    const auto width = static_cast<int32_t>(ReadLe32(bytes, 0));
    const auto height = static_cast<int32_t>(ReadLe32(bytes, 4));
    const uint32_t pixelBytes = ReadLe32(bytes, 8);
    const auto pixels = bytes.subspan(kRawSurfaceHeaderSize);
    // A header that promises more pixels than follow, or a picture larger than its own pixel bytes,
    // would have the surface read beyond its buffer.
    if (pixelBytes <= pixels.size() && dst.AssignPixelBytes(width, height, pixels.first(pixelBytes))) {
      // fileTime is written only on success.
      fileTime = uint64_t{ReadLe32(bytes, 12)} | uint64_t{ReadLe32(bytes, 16)} << 32;
      return true;
    }
  }
  dst.MarkEmpty();
  dst.DropCoverage();
  return false;
}

bool LoadRaw(Surface& dst, const std::filesystem::path& path, uint64_t& fileTime) {
  std::vector<uint8_t> bytes;
  // An unreadable file becomes an empty span, which fails the header size check and takes the same
  // cleanup path.
  if (!ReadUsableBytes(path, bytes)) bytes.clear();
  return ParseRawSurface(bytes, dst, fileTime);
}

}  // namespace mivo

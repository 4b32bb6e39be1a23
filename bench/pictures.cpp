// Album art fitted into the 128 × 128 thumbnail box: LoadPicture on a detailed and a smooth
// 1000 × 1000 JPEG, beside TurboJPEG's bare decode of the same file at the same reduced scale (goal:
// within 1.2 times) and beside a full-size decode followed by a smooth scale (goal: slower than ours).
#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "PeerRatio.h"
#include "platform/Diagnostics.h"
#include "platform/DeviceFileSystem.h"
#include "platform/PictureDecoder.h"
#include "pixels/Picture.h"
#include "pixels/Scale.h"

namespace {

using namespace mivo;

constexpr int kSide = 1000;
constexpr int kBox = 128;

// Photographic detail: fine texture and noise everywhere, as in a photo cover.
std::vector<uint8_t> DetailedPixels() {
  // Packed RGB, three bytes a pixel in rows of kSide; the size is computed in size_t, 1000 × 1000
  // × 3 = 3,000,000 bytes.
  std::vector<uint8_t> rgb(static_cast<size_t>(kSide) * kSide * 3);
  uint32_t seed = 12345;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      // A linear congruential step, wrapping in uint32_t, so each run makes the same noise.
      seed = seed * 1664525u + 1013904223u;
      // Only the top six bits are kept, so noise lies in 0..63.
      const int noise = static_cast<int>(seed >> 26);
      uint8_t* p = &rgb[(static_cast<size_t>(y) * kSide + x) * 3];
      // The mask keeps the low byte. For example, x = 10, y = 5 and noise = 0 give 85.
      p[0] = static_cast<uint8_t>((x * 7 + y * 3 + noise * 4) & 0xFF);
      // The sine-cosine product lies in −1..1, so the base is 28..228. The XOR flips only the low
      // six bits, so the result still fits a byte (at most 255).
      p[1] = static_cast<uint8_t>(static_cast<int>(128 + 100 * std::sin(x * 0.3) * std::cos(y * 0.2)) ^ noise);
      p[2] = static_cast<uint8_t>(((x ^ y) + noise * 2) & 0xFF);
    }
  }
  return rgb;
}

// A graphic cover: soft gradients.
std::vector<uint8_t> SmoothPixels() {
  std::vector<uint8_t> rgb(static_cast<size_t>(kSide) * kSide * 3);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      uint8_t* p = &rgb[(static_cast<size_t>(y) * kSide + x) * 3];
      // Red and green ramp from 0 to 254 across and down the picture.
      p[0] = static_cast<uint8_t>(x * 255 / kSide);
      p[1] = static_cast<uint8_t>(y * 255 / kSide);
      // x + y reaches 1998, so the argument reaches about 8: a few slow waves of blue between 68
      // and 188.
      p[2] = static_cast<uint8_t>(128 + 60 * std::sin((x + y) * 0.004));
    }
  }
  return rgb;
}

std::string Compress(const std::vector<uint8_t>& rgb) {
  tjhandle handle = tjInitCompress();
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  // Quality 90 with 4:2:0 chroma subsampling, and a pitch of one packed RGB row. The null jpeg and
  // zero size let TurboJPEG allocate the output, which must then be released with tjFree.
  tjCompress2(handle, rgb.data(), kSide, kSide * 3, kSide, TJPF_RGB, &jpeg, &size, TJSAMP_420, 90, 0);
  std::string out(reinterpret_cast<const char*>(jpeg), size);
  tjFree(jpeg);
  tjDestroy(handle);
  return out;
}

// Built once by Shared and used by every benchmark and by main, so file writing and JPEG
// compression stay outside the timings.
struct Fixture {
  std::filesystem::path root;
  std::string detailed;
  std::string smooth;
  // A diagnostics sink that drops every message.
  platform::Diagnostics quiet{[](std::string_view) {}};
  std::unique_ptr<platform::DeviceFileSystem> files;
  Display display;
  platform::PictureDecoder decoder;
  // One decompress handle, used by both peer decodes and destroyed in ~Fixture.
  tjhandle peer = tjInitDecompress();

  Fixture() {
    // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable array.
    char folder[] = "/tmp/mivo-bench-pictures-XXXXXX";
    root = ::mkdtemp(folder);
    detailed = Compress(DetailedPixels());
    smooth = Compress(SmoothPixels());
    std::ofstream(root / "detailed.jpg", std::ios::binary) << detailed;
    std::ofstream(root / "smooth.jpg", std::ios::binary) << smooth;
    // Created only after both files are written, rooted at the temporary folder that DevicePath's
    // "\detailed.jpg" and "\smooth.jpg" name.
    files = std::make_unique<platform::DeviceFileSystem>(root, quiet);
    // The display handed to LoadPicture through PictureContext gets a 480 × 800 RGB565 back
    // buffer.
    display.SetUpBackBuffer(480, 800, kRgb565);
    std::printf("detailed.jpg %zu bytes, smooth.jpg %zu bytes\n", detailed.size(), smooth.size());
  }
  ~Fixture() {
    tjDestroy(peer);
    std::filesystem::remove_all(root);
  }
};

// A function-local static: the fixture is made on first use and cleaned up at exit.
Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

const std::string& FileBytes(bool detailed) { return detailed ? Shared().detailed : Shared().smooth; }
const char16_t* DevicePath(bool detailed) { return detailed ? u"\\detailed.jpg" : u"\\smooth.jpg"; }

void LoadThumbnail(bool detailed, Surface& surface) {
  Fixture& f = Shared();
  PictureContext context{f.display, *f.files, f.decoder};
  // Aborts rather than time a load that failed.
  if (!LoadPicture(context, surface, DevicePath(detailed), kFitThumbnail, kBox, kBox)) std::abort();
}

// The peer: TurboJPEG alone, decoding the same bytes at the scale LoadPicture picks.
void BareDecode(bool detailed, std::vector<uint8_t>& rgba) {
  Fixture& f = Shared();
  // The decoder's own choice of denominator is used, so the peer decodes at the same reduced
  // scale. The side rounds up: a denominator of 8 gives (1000 + 7) / 8 = 125.
  const int denominator = platform::PictureDecoder::JpegScaleDenominator(kSide, kSide, kBox, kBox);
  const int side = (kSide + denominator - 1) / denominator;
  // Four bytes a pixel for TJPF_RGBA.
  rgba.resize(static_cast<size_t>(side) * side * 4);
  const std::string& file = FileBytes(detailed);
  // Passing the reduced side as the output width makes TurboJPEG scale while it decodes.
  if (tjDecompress2(f.peer, reinterpret_cast<const unsigned char*>(file.data()), file.size(), rgba.data(), side,
                    side * 4, side, TJPF_RGBA, 0) != 0) {
    std::abort();
  }
}

// The slow way: the whole picture decoded at full size, then scaled down.
void FullDecodeThenScale(bool detailed, std::vector<uint8_t>& rgba, Surface& full, Surface& thumbnail) {
  Fixture& f = Shared();
  // A full-size RGBA buffer of 4,000,000 bytes.
  rgba.resize(static_cast<size_t>(kSide) * kSide * 4);
  const std::string& file = FileBytes(detailed);
  if (tjDecompress2(f.peer, reinterpret_cast<const unsigned char*>(file.data()), file.size(), rgba.data(), kSide,
                    kSide * 4, kSide, TJPF_RGBA, 0) != 0) {
    std::abort();
  }
  full.Reshape(kSide, kSide, false);
  uint16_t* pixel = full.pixels().data();
  // Each RGBA pixel is packed into RGB565 and the alpha byte is dropped.
  for (size_t i = 0; i < full.pixelCount(); ++i) pixel[i] = kRgb565.MakeColour(rgba[i * 4], rgba[i * 4 + 1], rgba[i * 4 + 2]);
  // Scales the full surface into the 128 × 128 box.
  Scale(kRgb565, thumbnail, full, kBox, kBox, true, false);
}

void BM_LoadPictureThumbnail(benchmark::State& state) {
  Surface surface;
  // range(0) selects the detailed (1) or smooth (0) file. The surface is reused across iterations.
  for (auto _ : state) LoadThumbnail(state.range(0) != 0, surface);
}
// Each benchmark runs twice, detailed first, and reports milliseconds.
BENCHMARK(BM_LoadPictureThumbnail)->ArgName("detailed")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_TurboJpegBareScaledDecode(benchmark::State& state) {
  std::vector<uint8_t> rgba;
  for (auto _ : state) BareDecode(state.range(0) != 0, rgba);
}
BENCHMARK(BM_TurboJpegBareScaledDecode)->ArgName("detailed")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_FullDecodeThenScale(benchmark::State& state) {
  std::vector<uint8_t> rgba;
  Surface full, thumbnail;
  for (auto _ : state) FullDecodeThenScale(state.range(0) != 0, rgba, full, thumbnail);
}
BENCHMARK(BM_FullDecodeThenScale)->ArgName("detailed")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  // Surfaces and buffers are shared by every ratio line, so allocation is mostly outside the timed
  // lambdas.
  Surface surface, full, thumbnail;
  std::vector<uint8_t> rgba;
  for (bool detailed : {true, false}) {
    std::printf("%s 1000x1000 JPEG into the 128x128 thumbnail box:\n", detailed ? "detailed" : "smooth");
    mivo::bench::PrintPeerRatio(
        "LoadPicture", [&] { LoadThumbnail(detailed, surface); }, "TurboJPEG bare decode at the same scale",
        [&] { BareDecode(detailed, rgba); });
    // The same pair is measured again against the 1.2 goal.
    mivo::bench::PrintFastestPeerRatio(
        "LoadPicture", [&] { LoadThumbnail(detailed, surface); }, "TurboJPEG bare decode at the same scale",
        [&] { BareDecode(detailed, rgba); }, 1.2);
    mivo::bench::PrintPeerRatio(
        "LoadPicture", [&] { LoadThumbnail(detailed, surface); }, "full-size decode then Scale",
        [&] { FullDecodeThenScale(detailed, rgba, full, thumbnail); });
  }
  benchmark::Shutdown();
  return 0;
}

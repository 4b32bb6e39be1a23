/*
 * Builds a WAV file in memory: a RIFF header, a 16-byte PCM fmt chunk and a data chunk of 0x80
 * bytes, the silent midpoint of unsigned 8-bit samples.
 */
#include "support/QuietWav.h"

namespace mivo::test {
namespace {

// Low byte first: (16, 4) gives 10 00 00 00.
std::string LittleEndian(uint32_t value, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  return out;
}

}  // namespace

std::string QuietWav(uint32_t seconds, uint32_t sampleRate) {
  const uint32_t samples = seconds * sampleRate;
  const std::string format = LittleEndian(1, 2) + LittleEndian(1, 2) + LittleEndian(sampleRate, 4) +
                             LittleEndian(sampleRate, 4) + LittleEndian(1, 2) + LittleEndian(8, 2);
  // The RIFF size counts "WAVE", fmt and data headers and samples; 600 seconds at rate 1 gives
  // 636.
  return "RIFF" + LittleEndian(4 + 8 + 16 + 8 + samples, 4) + "WAVE" + "fmt " + LittleEndian(16, 4) + format +
         "data" + LittleEndian(samples, 4) + std::string(samples, '\x80');
}

}  // namespace mivo::test

// A PCM WAV file of silence (8-bit mono), as long as asked: songs that the real player plays for as
// long as a test needs.
#pragma once

#include <cstdint>
#include <string>

namespace mivo::test {

// `sampleRate` samples a second; 1 makes a long song of a few bytes.
std::string QuietWav(uint32_t seconds, uint32_t sampleRate = 1);

}  // namespace mivo::test

// Any bytes as a file named ".png" (so transparency gives a coverage plane).
#include "PictureLoadFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return mivo::fuzz::LoadPictureBytes(data, size, true);
}

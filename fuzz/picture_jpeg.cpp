// Any bytes as a file named ".jpg" (decoded at TurboJPEG's reduced scales for the smaller sizes).
#include "PictureLoadFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return mivo::fuzz::LoadPictureBytes(data, size, false);
}

#include "playback/PlaybackState.h"

#include "library/TagReader.h"
#include "playback/PlayerEngine.h"

namespace mivo {

// Out of line: the engine and the reader are complete only here.
PlaybackState::PlaybackState() = default;
PlaybackState::~PlaybackState() = default;

}  // namespace mivo

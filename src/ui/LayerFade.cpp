/*
 * Moves level one step towards maximum or 0, clamping at both ends.
 */
#include "ui/LayerFade.h"

#include <algorithm>

namespace mivo {

void LayerFade::Advance() { level = shown ? std::min(level + step, maximum) : std::max(level - step, 0); }

}  // namespace mivo

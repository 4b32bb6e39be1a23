/*
 * Lets the Now Playing card turn use the album flow's OpenGL ES renderer: UploadCard scales the
 * face into a texture kept here and uploads it as the centre slot's texture, and RenderCard draws
 * the renderer's single-cover frame.
 */
#include "ui/FlowCardRenderer.h"

#include "pixels/Scale.h"

namespace mivo {

bool FlowCardRenderer::UploadCard(const Surface& face, int width, int height) {
  if (!gl_.available() || !face.HasPixels() || width <= 0 || height <= 0) return false;
  if (!Scale(gl_.pixelFormat(), texture_, face, width, height, true, false)) return false;
  gl_.UploadTexture(texture_, 0, 0, kCentreSlot, 1, 1);
  gl_.InvalidateSlot(kCentreSlot);
  return true;
}

bool FlowCardRenderer::RenderCard(Display& display, double angle, double scale) {
  return gl_.RenderCard(display, angle, scale);
}

}  // namespace mivo

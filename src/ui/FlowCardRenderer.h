// The Now Playing screen's card turn drawn by the album flow's three-dimensional renderer: the face
// goes up as slot 3's texture and each frame is the renderer's single-cover frame. The flow's centre
// slot is uploaded again the next time the row is drawn.
#pragma once

#include "pixels/Surface.h"
#include "ui/AlbumFlowGl.h"
#include "ui/CardFlip.h"

namespace mivo {

class FlowCardRenderer final : public CardRenderer {
 public:
  explicit FlowCardRenderer(AlbumFlowGl& gl) : gl_(gl) {}

  bool available() const { return gl_.available(); }
  // The face is scaled to width × height (the texture's size) before it goes up.
  bool UploadCard(const Surface& face, int width, int height) override;
  bool RenderCard(Display& display, double angle, double scale) override;

 private:
  AlbumFlowGl& gl_;
  Surface texture_;
};

}  // namespace mivo

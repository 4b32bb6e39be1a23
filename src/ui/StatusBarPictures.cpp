/*
 * Fills the status bar's picture slots from the presentation state. The operator's logo is loaded
 * from the skin folder into its own surface. The operator name and the clock are rendered as
 * small-font text. The bar keeps pointers into presentation.statusPictures, so those surfaces must
 * outlive any use of the bar.
 */
#include "ui/StatusBarPictures.h"

namespace mivo {

namespace {

// Renders one text of the bar; without a text renderer (before the fonts are made) nothing shows.
const Surface* RenderText(PresentationState& presentation, std::u16string_view text, Surface& surface) {
  if (!presentation.text) return nullptr;
  TextDrawing drawing{*presentation.text, presentation.display.pixelFormat()};
  // When rendering fails, the surface is marked empty but still returned, so the bar points at an
  // empty picture rather than at nothing.
  if (!RenderStatusBarText(drawing, presentation.fonts.smallFont, text, surface)) surface.MarkEmpty();
  return &surface;
}

}  // namespace

OperatorLogo LoadStatusBarLogo(PresentationState& presentation, platform::Device& device,
                               std::u16string_view operatorName) {
  StatusBarPictures& pictures = presentation.statusPictures;
  // Without a skin folder, the old logo is cleared so that the bar cannot show a stale picture.
  if (!presentation.skinFolder) {
    pictures.operatorLogo.MarkEmpty();
    return OperatorLogo::kAbsent;
  }
  PictureContext context{presentation.display, device.Files(), presentation.pictures};
  return LoadOperatorLogo(context, *presentation.skinFolder, operatorName, pictures.operatorLogo);
}

void ShowStatusBarOperator(PresentationState& presentation, const StatusState& status) {
  StatusBarPictures& pictures = presentation.statusPictures;
  StatusBarState& bar = presentation.statusBar;
  // The logo is shown only while the status asks for it, but the operator text below is rendered
  // every time, so both pointers can be set at once.
  bar.operatorLogo = status.operatorLogo ? &pictures.operatorLogo : nullptr;
  bar.operatorText = RenderText(presentation, status.operatorText, pictures.operatorText);
}

void ShowStatusBarClock(PresentationState& presentation, const StatusState& status) {
  presentation.statusBar.clockText = RenderText(presentation, status.clockText, presentation.statusPictures.clockText);
}

}  // namespace mivo

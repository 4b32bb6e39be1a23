#include "platform/TextRenderer.h"

#include <fontconfig/fontconfig.h>
#include <hb-ot.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/Text.h"

namespace mivo::platform {
namespace {

constexpr const char* kFace = "Tahoma";
// Where the fonts-wine package puts Wine's Tahoma; fontconfig does not look there by itself.
constexpr const char* kTahomaRegular = "/usr/share/wine/fonts/tahoma.ttf";
constexpr const char* kTahomaBold = "/usr/share/wine/fonts/tahomabd.ttf";
// Wine's Tahoma Bold has the regular face's strokes on wider spacing; fontconfig is told to thicken
// them, so that bold text reads as bold. Below 14 pixels of em a thickened stroke fills the letters'
// counters, and the wider spacing alone reads better.
constexpr const char* kEmboldenTahomaBold = R"(<?xml version="1.0"?>
<fontconfig>
  <match target="font">
    <test name="file"><string>/usr/share/wine/fonts/tahomabd.ttf</string></test>
    <test name="pixelsize" compare="more_eq"><double>14</double></test>
    <edit name="embolden" mode="assign"><bool>true</bool></edit>
  </match>
</fontconfig>)";
// The size at which the face's cell is measured; large enough that hinting rounds nothing away.
constexpr int kMeasureSize = 1000;

template <class T>
struct GObjectUnref {
  void operator()(T* object) const { g_object_unref(object); }
};
template <class T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref<T>>;

struct CairoDestroy {
  void operator()(cairo_t* cairo) const { cairo_destroy(cairo); }
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
  void operator()(cairo_font_options_t* options) const { cairo_font_options_destroy(options); }
};
struct PangoFontFree {
  void operator()(PangoFontDescription* font) const { pango_font_description_free(font); }
};
using PangoFontPtr = std::unique_ptr<PangoFontDescription, PangoFontFree>;

// A fontconfig configuration with the system's fonts plus Wine's Tahoma when it is installed; true
// in `tahoma` when the regular face was added.
FcConfig* MakeFontConfig(bool& tahoma) {
  FcConfig* config = FcInitLoadConfigAndFonts();
  tahoma = false;
  if (config == nullptr) return nullptr;
  tahoma = FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(kTahomaRegular)) == FcTrue;
  if (FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(kTahomaBold)) == FcTrue) {
    FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kEmboldenTahomaBold), FcFalse);
  }
  return config;
}

void SetSource(cairo_t* cairo, ColourRef colour) {
  cairo_set_source_rgb(cairo, (colour & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                       ((colour >> 16) & 0xFF) / 255.0);
}

uint32_t CanvasPixel(ColourRef colour) {
  return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

// On one line, line breaks are spaces, as the handheld's single-line drawing shows them.
std::string OneLine(std::string text) {
  std::replace_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  return text;
}

}  // namespace

struct TextRenderer::State {
  GObjectPtr<PangoFontMap> fontMap;
  GObjectPtr<PangoContext> context;
  GObjectPtr<PangoLayout> layout;
  bool tahoma = false;
  // The face's cell (ascent + descent) per pixel of em, and the ascent's share of the cell.
  double cellPerEm = 1.0;
  double ascentShare = 0.8;

  PangoFontPtr pangoFont;
  FontRequest pangoFontRequest;

  std::vector<uint32_t> pixels;
  int width = 0;
  int height = 0;
  std::unique_ptr<cairo_surface_t, CairoDestroy> surface;
  std::unique_ptr<cairo_t, CairoDestroy> cairo;

  State() {
    // Made the process's current configuration before the font map exists: Pango's own fontconfig
    // start-up then finds it instead of reading every configuration file of the system a second time.
    FcConfig* config = MakeFontConfig(tahoma);
    if (config != nullptr) FcConfigSetCurrent(config);
    fontMap.reset(pango_cairo_font_map_new());
    if (config != nullptr) {
      if (PANGO_IS_FC_FONT_MAP(fontMap.get())) pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap.get()), config);
      FcConfigDestroy(config);
    }
    context.reset(pango_font_map_create_context(fontMap.get()));
    std::unique_ptr<cairo_font_options_t, CairoDestroy> options(cairo_font_options_create());
    cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_ON);
    pango_cairo_context_set_font_options(context.get(), options.get());
    layout.reset(pango_layout_new(context.get()));
    MeasureCell();
  }

  // The handheld's cell is the face's Windows ascent plus descent (OS/2 usWinAscent and
  // usWinDescent), which Pango's own metrics do not use; without those values Pango's metrics serve.
  void MeasureCell() {
    PangoFontPtr probe(pango_font_description_from_string(kFace));
    pango_font_description_set_absolute_size(probe.get(), kMeasureSize * PANGO_SCALE);
    GObjectPtr<PangoFont> font(pango_font_map_load_font(fontMap.get(), context.get(), probe.get()));
    if (!font) return;
    double ascent = 0, descent = 0;
    hb_font_t* shaper = pango_font_get_hb_font(font.get());
    hb_position_t winAscent = 0, winDescent = 0;
    int scaleX = 0, scaleY = 0;
    if (shaper != nullptr) hb_font_get_scale(shaper, &scaleX, &scaleY);
    if (scaleY > 0 && hb_ot_metrics_get_position(shaper, HB_OT_METRICS_TAG_HORIZONTAL_CLIPPING_ASCENT, &winAscent) &&
        hb_ot_metrics_get_position(shaper, HB_OT_METRICS_TAG_HORIZONTAL_CLIPPING_DESCENT, &winDescent)) {
      ascent = static_cast<double>(winAscent) / scaleY;
      descent = static_cast<double>(winDescent) / scaleY;
    } else if (PangoFontMetrics* metrics = pango_font_get_metrics(font.get(), nullptr)) {
      ascent = static_cast<double>(pango_font_metrics_get_ascent(metrics)) / (kMeasureSize * PANGO_SCALE);
      descent = static_cast<double>(pango_font_metrics_get_descent(metrics)) / (kMeasureSize * PANGO_SCALE);
      pango_font_metrics_unref(metrics);
    }
    if (ascent <= 0 || ascent + descent <= 0) return;
    cellPerEm = ascent + descent;
    ascentShare = ascent / (ascent + descent);
  }

  // The layout gets the font whose cell is font.height pixels: the handheld sizes a font by its
  // cell, Pango by its em.
  void UseFont(const FontRequest& font) {
    if (!pangoFont || !(pangoFontRequest == font)) {
      pangoFont.reset(pango_font_description_from_string(kFace));
      pango_font_description_set_weight(pangoFont.get(), static_cast<PangoWeight>(std::clamp(font.weight, 100, 1000)));
      pango_font_description_set_absolute_size(pangoFont.get(),
                                               std::max(1.0, std::round(font.height / cellPerEm * PANGO_SCALE)));
      pangoFontRequest = font;
    }
    pango_layout_set_font_description(layout.get(), pangoFont.get());
  }

  void SetText(std::u16string_view text, uint32_t flags, int wrapWidth) {
    PangoLayout* l = layout.get();
    const bool singleLine = (flags & DT_SINGLELINE) != 0;
    const std::string utf8 = singleLine ? OneLine(text::ToUtf8(text)) : text::ToUtf8(text);
    pango_layout_set_single_paragraph_mode(l, singleLine);
    pango_layout_set_text(l, utf8.data(), static_cast<int>(utf8.size()));
    pango_layout_set_alignment(l, PANGO_ALIGN_LEFT);
    pango_layout_set_ellipsize(l, PANGO_ELLIPSIZE_NONE);
    pango_layout_set_width(l, -1);
    if (wrapWidth <= 0) return;
    if ((flags & DT_WORDBREAK) != 0 && !singleLine) {
      pango_layout_set_width(l, wrapWidth * PANGO_SCALE);
      pango_layout_set_wrap(l, PANGO_WRAP_WORD);
    } else if ((flags & DT_WORD_ELLIPSIS) != 0) {
      pango_layout_set_width(l, wrapWidth * PANGO_SCALE);
      pango_layout_set_ellipsize(l, PANGO_ELLIPSIZE_END);
    }
  }

  int Baseline(int lineHeight) const { return static_cast<int>(std::lround(lineHeight * ascentShare)); }
};

TextRenderer::TextRenderer() : state_(std::make_unique<State>()) {}
TextRenderer::~TextRenderer() = default;
TextRenderer::TextRenderer(TextRenderer&&) noexcept = default;
TextRenderer& TextRenderer::operator=(TextRenderer&&) noexcept = default;

bool TextRenderer::HasTahoma() const { return state_->tahoma; }

TextExtent TextRenderer::MeasureLine(const FontRequest& font, std::u16string_view text) {
  if (font.height <= 0) return {};
  State& state = *state_;
  state.UseFont(font);
  state.SetText(text, DT_SINGLELINE, 0);
  PangoRectangle logical{};
  pango_layout_get_pixel_extents(state.layout.get(), nullptr, &logical);
  return {std::max(0, logical.width), font.height};
}

bool TextRenderer::ResetCanvas(int width, int height, ColourRef fill) {
  State& state = *state_;
  state.cairo.reset();
  state.surface.reset();
  state.width = state.height = 0;
  if (width <= 0 || height <= 0 || static_cast<int64_t>(width) * height > kMaxCanvasPixels) return false;
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  state.pixels.resize(std::max(state.pixels.size(), count));
  // One row is filled and copied down: a plain fill loop is not vectorised at this build's level.
  const auto row = static_cast<size_t>(width);
  std::fill_n(state.pixels.begin(), row, CanvasPixel(fill));
  for (size_t at = row; at < count; at += row) std::copy_n(state.pixels.begin(), row, state.pixels.begin() + at);
  state.surface.reset(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(state.pixels.data()),
                                                          CAIRO_FORMAT_RGB24, width, height, width * 4));
  state.cairo.reset(cairo_create(state.surface.get()));
  if (cairo_status(state.cairo.get()) != CAIRO_STATUS_SUCCESS) {
    state.cairo.reset();
    state.surface.reset();
    return false;
  }
  state.width = width;
  state.height = height;
  return true;
}

int TextRenderer::DrawText(const FontRequest& font, ColourRef colour, std::u16string_view text, uint32_t flags,
                           TextRect rect) {
  if (font.height <= 0) return 0;
  State& state = *state_;
  const int rectWidth = rect.right - rect.left;
  state.UseFont(font);
  state.SetText(text, flags, std::max(rectWidth, 1));
  PangoLayout* layout = state.layout.get();
  const int lineCount = pango_layout_get_line_count(layout);
  if (state.cairo) {
    cairo_t* cairo = state.cairo.get();
    cairo_save(cairo);
    cairo_rectangle(cairo, rect.left, rect.top, rectWidth, rect.bottom - rect.top);
    cairo_clip(cairo);
    SetSource(cairo, colour);
    const int baseline = state.Baseline(font.height);
    for (int i = 0; i < lineCount; ++i) {
      const int top = rect.top + i * font.height;
      if (top >= rect.bottom) break;
      PangoLayoutLine* line = pango_layout_get_line_readonly(layout, i);
      PangoRectangle logical{};
      pango_layout_line_get_pixel_extents(line, nullptr, &logical);
      int x = rect.left - logical.x;
      if ((flags & DT_CENTER) != 0) x += (rectWidth - logical.width) / 2;
      cairo_move_to(cairo, x, top + baseline);
      pango_cairo_show_layout_line(cairo, line);
    }
    cairo_restore(cairo);
    cairo_surface_flush(state.surface.get());
  }
  return lineCount * font.height;
}

int TextRenderer::canvasWidth() const { return state_->width; }
int TextRenderer::canvasHeight() const { return state_->height; }

std::span<const uint32_t> TextRenderer::CanvasRow(int y) const {
  const State& state = *state_;
  if (y < 0 || y >= state.height) return {};
  return {state.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(state.width),
          static_cast<size_t>(state.width)};
}

}  // namespace mivo::platform

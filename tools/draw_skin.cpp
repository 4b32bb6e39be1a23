// Draws Mivo's skin: every picture the program loads from "gfx", plus an example operator logo in
// "gfx/operator", in a flat style (white glyphs, one blue accent, charcoal bars) that stays legible
// on a phone-sized screen.
//
// Sizes are given in layout units: one unit is one pixel on a 96-dpi (240-pixel-wide) screen and two
// on a 192-dpi (480-pixel-wide) one, so the pictures match the program's layout at either shift.
//
//   g++ -std=c++20 -O2 tools/draw_skin.cpp $(pkg-config --cflags --libs cairo) -o /tmp/draw_skin
//   /tmp/draw_skin gfx            # 480 x 800 screens, layout shift 1 (the committed skin)
//   /tmp/draw_skin gfx-240 0      # 240-wide screens, layout shift 0
//   /tmp/draw_skin --icon data/icons  # the program's icon: mivo.svg, mivo-48.png and mivo-128.png
#include <cairo-svg.h>
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace {

// A colour as red, green and blue fractions from 0 to 1, the form cairo_set_source_rgba takes.
struct Rgb {
  double r, g, b;
};

// The palette shared by every picture; kBlue is the one accent, used for switched-on states, bar
// fills and the icon tile.
constexpr Rgb kWhite{0.95, 0.96, 0.97};
constexpr Rgb kDim{0.55, 0.58, 0.63};
constexpr Rgb kBlue{45 / 255.0, 100 / 255.0, 1.0};
constexpr Rgb kGreen{0.16, 0.75, 0.42};
constexpr Rgb kRed{0.90, 0.26, 0.25};
constexpr Rgb kCharcoal{0.14, 0.15, 0.18};
constexpr Rgb kTrack{0.33, 0.35, 0.40};
constexpr double kPi = 3.14159265358979323846;

// The folder every picture is written under; main sets it before anything is drawn.
std::filesystem::path gOut;
// Pixels per layout unit: main sets 1 or 2 from the layout shift and DrawIcon changes it per PNG
// size, and each Picture reads it when constructed.
double gUnit = 2;

// One picture: a canvas of w × h units whose cairo context draws in units.
class Picture {
 public:
  // The pixel size is the unit size times gUnit, rounded: the 33-unit cover becomes 66 pixels at
  // shift 1 and 33 at shift 0. The opaque form has no alpha channel and goes with pictures that
  // paint their whole area.
  Picture(double w, double h, bool opaque = false)
      : surface_(cairo_image_surface_create(opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32,
                                            static_cast<int>(std::lround(w * gUnit)),
                                            static_cast<int>(std::lround(h * gUnit)))),
        cr_(cairo_create(surface_)) {
    // Scaling once here lets every later coordinate and line width be given in units.
    cairo_scale(cr_, gUnit, gUnit);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  }
  ~Picture() {
    // The context goes before the surface it draws on.
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  cairo_t* cr() const { return cr_; }
  void Save(const std::string& name) const {
    // Flushing puts all pending drawing into the surface before its pixels are written.
    cairo_surface_flush(surface_);
    const std::filesystem::path file = gOut / name;
    // Names such as "operator/Mivo Mobile.png" need their subfolder made first.
    std::filesystem::create_directories(file.parent_path());
    if (cairo_surface_write_to_png(surface_, file.c_str()) != CAIRO_STATUS_SUCCESS) {
      std::fprintf(stderr, "draw_skin: cannot write %s\n", file.c_str());
      // A failed write ends the whole run with status 1 instead of going on to the next picture.
      std::exit(1);
    }
  }

 private:
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

void Colour(cairo_t* cr, Rgb c, double alpha = 1.0) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

// Four quarter arcs clockwise from the top-right corner, which cairo joins with straight sides;
// the new sub-path keeps the shape from being joined to an earlier point, so several shapes can
// share one Fill.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - radius, y + radius, radius, -kPi / 2, 0);
  cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, kPi / 2);
  cairo_arc(cr, x + radius, y + h - radius, radius, kPi / 2, kPi);
  cairo_arc(cr, x + radius, y + radius, radius, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

// Only adds the path; the caller's Stroke or Fill draws it.
void Circle(cairo_t* cr, double cx, double cy, double radius) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, radius, 0, 2 * kPi);
}

// cairo_stroke and cairo_fill clear the path, so each call draws exactly the shapes added since
// the one before.
void Stroke(cairo_t* cr, Rgb c, double width, double alpha = 1.0) {
  Colour(cr, c, alpha);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

void Fill(cairo_t* cr, Rgb c, double alpha = 1.0) {
  Colour(cr, c, alpha);
  cairo_fill(cr);
}

// Centres the ink of the text on (cx, cy) from its extents: a width of 10 and an x bearing of 1
// put the pen at cx − 6, so the ink runs from cx − 5 to cx + 5; the height and y bearing do the
// same vertically.
void Text(cairo_t* cr, const char* text, double cx, double cy, double size, Rgb c, bool bold = true) {
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text, &extents);
  cairo_move_to(cr, cx - extents.width / 2 - extents.x_bearing, cy - extents.height / 2 - extents.y_bearing);
  Colour(cr, c);
  cairo_show_text(cr, text);
}

void Triangle(cairo_t* cr, double x, double y, double w, double h) {  // pointing right
  cairo_move_to(cr, x, y);
  cairo_line_to(cr, x + w, y + h / 2);
  cairo_line_to(cr, x, y + h);
  cairo_close_path(cr);
}

// ---- glyphs, each centred on (cx, cy) with size s -------------------------------------------

void PlayGlyph(cairo_t* cr, double cx, double cy, double s, Rgb c) {
  // The box spans cx − 0.32 s to cx + 0.48 s, so the broad back edge sits nearer the centre than
  // the tip.
  Triangle(cr, cx - s * 0.32, cy - s * 0.42, s * 0.8, s * 0.84);
  Fill(cr, c);
}

void PauseGlyph(cairo_t* cr, double cx, double cy, double s, Rgb c) {
  RoundedRect(cr, cx - s * 0.38, cy - s * 0.42, s * 0.26, s * 0.84, s * 0.05);
  RoundedRect(cr, cx + s * 0.12, cy - s * 0.42, s * 0.26, s * 0.84, s * 0.05);
  Fill(cr, c);
}

void SkipGlyph(cairo_t* cr, double cx, double cy, double s, Rgb c, bool forward) {
  // Drawing about the origin lets a mirror in x turn the forward glyph into the backward one; save
  // and restore keep that transform from reaching later drawing.
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  if (!forward) cairo_scale(cr, -1, 1);
  Triangle(cr, -s * 0.45, -s * 0.35, s * 0.45, s * 0.7);
  Triangle(cr, -s * 0.02, -s * 0.35, s * 0.45, s * 0.7);
  Fill(cr, c);
  // The stop bar runs from 0.40 s to 0.50 s, overlapping the second triangle's tip at 0.43 s.
  RoundedRect(cr, s * 0.40, -s * 0.35, s * 0.1, s * 0.7, s * 0.03);
  Fill(cr, c);
  cairo_restore(cr);
}

void LoopGlyph(cairo_t* cr, double cx, double cy, double s, Rgb c) {
  const double w = s * 0.8, h = s * 0.5;
  // A rounded loop starting at the bottom of the left end: round the left end, along the top,
  // round the right end, then back along the bottom only as far as cx, so the bottom's left half
  // stays open beside the triangle.
  cairo_move_to(cr, cx - w / 2 + h / 2, cy + h / 2);
  cairo_arc(cr, cx - w / 2 + h / 2, cy, h / 2, kPi / 2, 3 * kPi / 2);
  cairo_line_to(cr, cx + w / 2 - h / 2, cy - h / 2);
  cairo_arc(cr, cx + w / 2 - h / 2, cy, h / 2, -kPi / 2, kPi / 2);
  cairo_line_to(cr, cx, cy + h / 2);
  Stroke(cr, c, s * 0.09);
  Triangle(cr, cx - s * 0.06, cy + h / 2 - s * 0.14, s * 0.18, s * 0.28);
  Fill(cr, c);
}

void ShuffleGlyph(cairo_t* cr, double cx, double cy, double s, Rgb c) {
  // Two crossing curves from l to r, each ending where a triangle caps it.
  const double l = cx - s * 0.42, r = cx + s * 0.30, t = cy - s * 0.25, b = cy + s * 0.25;
  cairo_move_to(cr, l, b);
  cairo_curve_to(cr, cx - s * 0.05, b, cx + s * 0.05, t, r, t);
  cairo_move_to(cr, l, t);
  cairo_curve_to(cr, cx - s * 0.05, t, cx + s * 0.05, b, r, b);
  Stroke(cr, c, s * 0.09);
  Triangle(cr, r - s * 0.02, t - s * 0.13, s * 0.16, s * 0.26);
  Triangle(cr, r - s * 0.02, b - s * 0.13, s * 0.16, s * 0.26);
  Fill(cr, c);
}

void NoteGlyph(cairo_t* cr, double cx, double cy, double s, Rgb c, double alpha = 1.0) {
  // The outer translate places the note slightly left of cx; the inner translate and 1.25 stretch
  // make the head an ellipse and are undone before Fill, so only the head's path is stretched.
  cairo_save(cr);
  cairo_translate(cr, cx - s * 0.05, cy);
  cairo_save(cr);
  cairo_translate(cr, -s * 0.16, s * 0.28);
  cairo_scale(cr, 1.25, 1.0);
  Circle(cr, 0, 0, s * 0.14);
  cairo_restore(cr);
  Fill(cr, c, alpha);
  // The stem rises from x 0 to 0.42 s above centre, and the flag curves down from its top.
  RoundedRect(cr, s * 0.0, -s * 0.42, s * 0.07, s * 0.72, s * 0.02);
  Fill(cr, c, alpha);
  cairo_move_to(cr, s * 0.07, -s * 0.42);
  cairo_curve_to(cr, s * 0.22, -s * 0.30, s * 0.32, -s * 0.22, s * 0.26, -s * 0.02);
  Stroke(cr, c, s * 0.07, alpha);
  cairo_restore(cr);
}

void Chevron(cairo_t* cr, double cx, double cy, double s, Rgb c, double width, bool left) {
  // d flips the x offsets, so the point faces left when left is set.
  const double d = left ? -1 : 1;
  cairo_move_to(cr, cx - d * s * 0.18, cy - s * 0.35);
  cairo_line_to(cr, cx + d * s * 0.18, cy);
  cairo_line_to(cr, cx - d * s * 0.18, cy + s * 0.35);
  Stroke(cr, c, width);
}

void Plus(cairo_t* cr, double cx, double cy, double s, Rgb c, double width) {
  cairo_move_to(cr, cx - s / 2, cy);
  cairo_line_to(cr, cx + s / 2, cy);
  cairo_move_to(cr, cx, cy - s / 2);
  cairo_line_to(cr, cx, cy + s / 2);
  Stroke(cr, c, width);
}

void Minus(cairo_t* cr, double cx, double cy, double s, Rgb c, double width) {
  cairo_move_to(cr, cx - s / 2, cy);
  cairo_line_to(cr, cx + s / 2, cy);
  Stroke(cr, c, width);
}

void InfoGlyph(cairo_t* cr, double cx, double cy, double s, Rgb c) {
  Circle(cr, cx, cy, s * 0.42);
  Stroke(cr, c, s * 0.08);
  Circle(cr, cx, cy - s * 0.2, s * 0.055);
  Fill(cr, c);
  cairo_move_to(cr, cx, cy - s * 0.04);
  cairo_line_to(cr, cx, cy + s * 0.24);
  Stroke(cr, c, s * 0.09);
}

void ListGlyph(cairo_t* cr, double cx, double cy, double s, Rgb c) {
  for (int i = -1; i <= 1; ++i) {
    Circle(cr, cx - s * 0.32, cy + i * s * 0.26, s * 0.05);
    Fill(cr, c);
    cairo_move_to(cr, cx - s * 0.16, cy + i * s * 0.26);
    cairo_line_to(cr, cx + s * 0.36, cy + i * s * 0.26);
    Stroke(cr, c, s * 0.08);
  }
}

// Two overlapping cards, the back one outlined and the front one filled.
void FlipGlyph(cairo_t* cr, double cx, double cy, double s, Rgb c) {
  RoundedRect(cr, cx - s * 0.36, cy - s * 0.30, s * 0.44, s * 0.5, s * 0.05);
  Stroke(cr, c, s * 0.07);
  RoundedRect(cr, cx - s * 0.08, cy - s * 0.16, s * 0.44, s * 0.5, s * 0.05);
  Fill(cr, c);
}

// The tab covers the first 38% of the width at 15% of the height, then slopes to the body's top at
// 30%.
void FolderGlyph(cairo_t* cr, double x, double y, double w, double h, Rgb c) {
  cairo_move_to(cr, x, y + h * 0.15);
  cairo_line_to(cr, x + w * 0.38, y + h * 0.15);
  cairo_line_to(cr, x + w * 0.48, y + h * 0.30);
  cairo_line_to(cr, x + w, y + h * 0.30);
  cairo_line_to(cr, x + w, y + h);
  cairo_line_to(cr, x, y + h);
  cairo_close_path(cr);
  Fill(cr, c);
}

// ---- pictures --------------------------------------------------------------------------------

void Save(double w, double h, const std::string& name, const std::function<void(cairo_t*)>& draw,
          bool opaque = false) {
  // Each picture gets its own Picture, drawn by the callback in units and written under gOut, so
  // gUnit must already hold the wanted scale.
  Picture picture(w, h, opaque);
  draw(picture.cr());
  picture.Save(name);
}

void DrawBars() {
  // The top-bar strip: a charcoal gradient, squeezed to one column for every bar background.
  Save(8, 40, "sttopbar.png", [](cairo_t* cr) {
    // The gradient runs down the 40-unit height, lightest at the top.
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 0, 40);
    cairo_pattern_add_color_stop_rgb(gradient, 0, 0.23, 0.25, 0.29);
    cairo_pattern_add_color_stop_rgb(gradient, 0.5, 0.15, 0.16, 0.19);
    cairo_pattern_add_color_stop_rgb(gradient, 1, 0.08, 0.09, 0.11);
    cairo_set_source(cr, gradient);
    cairo_paint(cr);
    cairo_pattern_destroy(gradient);
  }, true);
  Save(32, 32, "pabg.png", [](cairo_t* cr) {
    Colour(cr, {0.12, 0.13, 0.16});
    cairo_paint(cr);
  }, true);
}

void DrawControls() {
  // A ring 1.5 units inside the edge, so the 1.6-wide stroke stays within the canvas.
  const auto round = [](cairo_t* cr, double size) {
    Circle(cr, size / 2, size / 2, size / 2 - 1.5);
    Stroke(cr, kWhite, 1.6, 0.9);
  };
  // The play triangle sits one unit right of the centre, the pause bars on it.
  Save(40, 40, "pplay.png", [&](cairo_t* cr) { round(cr, 40); PlayGlyph(cr, 21, 20, 16, kWhite); });
  Save(40, 40, "ppause.png", [&](cairo_t* cr) { round(cr, 40); PauseGlyph(cr, 20, 20, 15, kWhite); });
  Save(40, 40, "pforward.png", [](cairo_t* cr) { SkipGlyph(cr, 20, 20, 18, kWhite, true); });
  Save(40, 40, "pbackward.png", [](cairo_t* cr) { SkipGlyph(cr, 20, 20, 18, kWhite, false); });
  Save(48, 48, "ppressed.png", [](cairo_t* cr) {
    // A radial glow fading from 0.85 opacity at the centre to none at the 24-unit edge.
    cairo_pattern_t* glow = cairo_pattern_create_radial(24, 24, 0, 24, 24, 24);
    cairo_pattern_add_color_stop_rgba(glow, 0, kBlue.r, kBlue.g, kBlue.b, 0.85);
    cairo_pattern_add_color_stop_rgba(glow, 0.55, kBlue.r, kBlue.g, kBlue.b, 0.35);
    cairo_pattern_add_color_stop_rgba(glow, 1, kBlue.r, kBlue.g, kBlue.b, 0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
  });
  // Repeat, one frame per `RepeatAlbum` value: off, all songs, the album, one song.
  Save(96, 20, "prepeat.png", [](cairo_t* cr) {
    // A null mark draws the loop alone; frame i is centred at 24 i + 12, so the "A" frame sits at
    // 60.
    const char* marks[] = {nullptr, nullptr, "A", "1"};
    for (int i = 0; i < 4; ++i) {
      const double cx = i * 24 + 12;
      // Only frame 0 is dimmed; every other frame uses the accent.
      LoopGlyph(cr, cx, 10, 18, i == 0 ? kDim : kBlue);
      if (marks[i]) Text(cr, marks[i], cx, 10, 6.5, kWhite);
    }
  });
  // Shuffle: off, songs, albums.
  Save(72, 20, "pshuffle.png", [](cairo_t* cr) {
    for (int i = 0; i < 3; ++i) {
      const double cx = i * 24 + 12;
      ShuffleGlyph(cr, cx, 10, 18, i == 0 ? kDim : kBlue);
      // The mark sits 4 units left of centre, within the crossing curves.
      if (i == 2) Text(cr, "A", cx - 4, 10, 6.5, kWhite);
    }
  });
  Save(14, 14, "pbarbutton.png", [](cairo_t* cr) { Circle(cr, 7, 7, 6); Fill(cr, kWhite); });
  Save(10, 10, "psbarbutton.png", [](cairo_t* cr) { Circle(cr, 5, 5, 4.2); Fill(cr, kWhite); });
  // The on and off tracks share one shape and differ only in colour; the 0.5-unit inset keeps the
  // round ends inside the canvas.
  Save(120, 6, "pbaron.png", [](cairo_t* cr) { RoundedRect(cr, 0.5, 1, 119, 4, 2); Fill(cr, kBlue); });
  Save(120, 6, "pbaroff.png", [](cairo_t* cr) { RoundedRect(cr, 0.5, 1, 119, 4, 2); Fill(cr, kTrack); });
  Save(100, 4, "pbarson.png", [](cairo_t* cr) { RoundedRect(cr, 0.5, 0.75, 99, 2.5, 1.25); Fill(cr, kBlue); });
  Save(100, 4, "pbarsoff.png", [](cairo_t* cr) { RoundedRect(cr, 0.5, 0.75, 99, 2.5, 1.25); Fill(cr, kTrack); });
  Save(16, 16, "pplays.png", [](cairo_t* cr) { PlayGlyph(cr, 8.5, 8, 12, kWhite); });
  Save(16, 16, "ppauses.png", [](cairo_t* cr) { PauseGlyph(cr, 8, 8, 11, kWhite); });
  // A half-transparent black disc with a white ring just inside its edge.
  const auto flowButton = [](cairo_t* cr) {
    Circle(cr, 16, 16, 15);
    Fill(cr, {0, 0, 0}, 0.55);
    Circle(cr, 16, 16, 14.2);
    Stroke(cr, kWhite, 1.2, 0.8);
  };
  Save(32, 32, "pplayaf.png", [&](cairo_t* cr) { flowButton(cr); PlayGlyph(cr, 17, 16, 13, kWhite); });
  Save(32, 32, "ppauseaf.png", [&](cairo_t* cr) { flowButton(cr); PauseGlyph(cr, 16, 16, 12, kWhite); });
  Save(32, 32, "pinfoaf.png", [&](cairo_t* cr) { flowButton(cr); InfoGlyph(cr, 16, 16, 16, kWhite); });
}

void DrawCovers() {
  // A diagonal gradient, a faint ring at 30% of the size and a translucent note, all scaled by
  // size so both covers share one design.
  const auto cover = [](cairo_t* cr, double size) {
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, size, size);
    cairo_pattern_add_color_stop_rgb(gradient, 0, 0.20, 0.23, 0.30);
    cairo_pattern_add_color_stop_rgb(gradient, 1, 0.07, 0.08, 0.11);
    cairo_set_source(cr, gradient);
    cairo_paint(cr);
    cairo_pattern_destroy(gradient);
    Circle(cr, size / 2, size / 2, size * 0.3);
    Stroke(cr, kWhite, size * 0.012, 0.18);
    NoteGlyph(cr, size / 2, size / 2, size * 0.36, kWhite, 0.75);
  };
  Save(240, 240, "pmusic.png", [&](cairo_t* cr) { cover(cr, 240); }, true);
  Save(33, 33, "pmusics.png", [&](cairo_t* cr) { cover(cr, 33); }, true);
}

void DrawListIcons() {
  Save(12, 12, "pplaying.png", [](cairo_t* cr) {
    // A right-pointing triangle in the accent colour within a 12-unit square.
    Triangle(cr, 2.5, 1.5, 8, 9);
    Fill(cr, kBlue);
  });
  Save(24, 24, "lshuffle.png", [](cairo_t* cr) { ShuffleGlyph(cr, 12, 12, 20, kWhite); });
  Save(24, 24, "lshufflea.png", [](cairo_t* cr) {
    ShuffleGlyph(cr, 12, 12, 20, kWhite);
    // The accent "A" is set 4 units left of the glyph's centre, over the crossing.
    Text(cr, "A", 8, 12, 7, kBlue);
  });
  Save(32, 24, "pback.png", [](cairo_t* cr) {
    // A faint white rounded plate behind a left-pointing chevron.
    RoundedRect(cr, 1, 2, 30, 20, 5);
    Fill(cr, {1, 1, 1}, 0.12);
    Chevron(cr, 15, 12, 16, kWhite, 2.2, true);
  });
  // The song bar's two buttons: the list on the left, the flip to the other layout on the right.
  Save(60, 42, "pubuttons.png", [](cairo_t* cr) {
    ListGlyph(cr, 15, 21, 18, kWhite);
    FlipGlyph(cr, 45, 21, 18, kWhite);
  });
  Save(80, 30, "subbutton.png", [](cairo_t* cr) {
    // The rounded rect is filled, then added again and outlined, since Fill cleared the path.
    RoundedRect(cr, 1, 1, 78, 28, 6);
    Fill(cr, kCharcoal);
    RoundedRect(cr, 1, 1, 78, 28, 6);
    Stroke(cr, kTrack, 1);
  });
  Save(12, 16, "parrow.png", [](cairo_t* cr) { Chevron(cr, 6, 8, 12, kDim, 1.8, false); });
  Save(20, 20, "pAdd.png", [](cairo_t* cr) {
    Circle(cr, 10, 10, 9);
    Fill(cr, kGreen);
    Plus(cr, 10, 10, 9, kWhite, 2);
  });
  Save(20, 20, "pDelete.png", [](cairo_t* cr) {
    Circle(cr, 10, 10, 9);
    Fill(cr, kRed);
    Minus(cr, 10, 10, 9, kWhite, 2);
  });
  Save(60, 26, "AddButton.png", [](cairo_t* cr) {
    RoundedRect(cr, 1, 1, 58, 24, 12);
    Fill(cr, kBlue);
    Plus(cr, 30, 13, 11, kWhite, 2.2);
  });
  Save(50, 24, "pSButton.png", [](cairo_t* cr) {
    RoundedRect(cr, 1, 1, 48, 22, 6);
    Fill(cr, kCharcoal);
    RoundedRect(cr, 1, 1, 48, 22, 6);
    Stroke(cr, kTrack, 1);
  });
  Save(24, 20, "iconfolder.png", [](cairo_t* cr) { FolderGlyph(cr, 2, 1, 20, 17, {0.98, 0.75, 0.25}); });
}

void DrawButtons() {
  // Each button is inset 2 units on every side of its w × h slot, with corners of 7 units.
  const auto button = [](cairo_t* cr, double x, double w, double h, Rgb c) {
    RoundedRect(cr, x + 2, 2, w - 4, h - 4, 7);
    Fill(cr, c);
  };
  // The pop-up panel's button picture: two buttons side by side, each half its width.
  Save(200, 32, "ptbutton.png", [&](cairo_t* cr) {
    // The charcoal half spans x 0 to 100 and the blue half 100 to 200.
    button(cr, 0, 100, 32, kCharcoal);
    button(cr, 100, 100, 32, kBlue);
  });
  Save(200, 40, "buttonL.png", [&](cairo_t* cr) {
    button(cr, 0, 200, 40, kCharcoal);
    // The outline runs half a unit inside the fill's edge, so the 1-wide line covers x 2 to 3 and
    // 197 to 198.
    RoundedRect(cr, 2.5, 2.5, 195, 35, 7);
    Stroke(cr, kTrack, 1);
  });
  Save(100, 32, "buttonG.png", [&](cairo_t* cr) { button(cr, 0, 100, 32, kGreen); });
  Save(100, 32, "buttonR.png", [&](cairo_t* cr) { button(cr, 0, 100, 32, kRed); });
}

// The menu entries' pictures, drawn at the left of each menu button: refresh the library, set the
// library folder, About, Quit, Cancel and the On-The-Go list's Clear Playlist.
void DrawMenuPictures() {
  // A circle of arrow running clockwise, its head at the top.
  Save(24, 24, "mrefresh.png", [](cairo_t* cr) {
    // The arc runs from −0.3π to 1.38π by rising angle, which turns clockwise on a canvas whose y
    // grows downward.
    const double end = kPi * 1.38;
    cairo_arc(cr, 12, 12.5, 7.5, -kPi * 0.3, end);
    Stroke(cr, kWhite, 2.2);
    cairo_save(cr);
    // The head is drawn about the arc's end point and rotated by end + π/2, so its right-pointing
    // tip follows the arc's direction there.
    cairo_translate(cr, 12 + 7.5 * std::cos(end), 12.5 + 7.5 * std::sin(end));
    cairo_rotate(cr, end + kPi / 2);
    Triangle(cr, -2, -4.5, 6, 9);
    // Restoring before Fill leaves the head's path in place while dropping the rotation.
    cairo_restore(cr);
    Fill(cr, kWhite);
  });
  Save(24, 24, "mfolder.png", [](cairo_t* cr) { FolderGlyph(cr, 2, 3, 20, 17, kWhite); });
  Save(24, 24, "mabout.png", [](cairo_t* cr) { InfoGlyph(cr, 12, 12, 20, kWhite); });
  Save(24, 24, "mquit.png", [](cairo_t* cr) {
    // A ring open at the top between 1.28π and 1.72π, with the stroke from y 3 to 12 through that
    // gap.
    cairo_arc(cr, 12, 13, 7.5, -kPi * 0.28, kPi * 1.28);
    Stroke(cr, kWhite, 2.2);
    cairo_move_to(cr, 12, 3);
    cairo_line_to(cr, 12, 12);
    Stroke(cr, kWhite, 2.2);
  });
  Save(24, 24, "mcancel.png", [](cairo_t* cr) {
    cairo_move_to(cr, 6, 6);
    cairo_line_to(cr, 18, 18);
    cairo_move_to(cr, 18, 6);
    cairo_line_to(cr, 6, 18);
    Stroke(cr, kWhite, 2.4);
  });
  Save(24, 24, "mclear.png", [](cairo_t* cr) {
    // Body outline first, then the lid line at y 5.5, its handle at y 3 and two grooves in the
    // body, all stroked together.
    RoundedRect(cr, 6, 7.5, 12, 13.5, 1.5);
    Stroke(cr, kWhite, 1.8);
    cairo_move_to(cr, 4, 5.5);
    cairo_line_to(cr, 20, 5.5);
    cairo_move_to(cr, 10, 3);
    cairo_line_to(cr, 14, 3);
    for (double x : {10.0, 14.0}) {
      cairo_move_to(cr, x, 10.5);
      cairo_line_to(cr, x, 18);
    }
    Stroke(cr, kWhite, 1.6);
  });
}

// The status icons, 14 units each in this order (the program's table says where each lies):
// 1 silent, 2 ringer on, 3 vibrate, 4 Bluetooth, 5 Wi-Fi, 6 headset, 7 data connection,
// 8 Bluetooth audio, 9 Bluetooth audio (second kind); then the battery outline of 20 units.
void DrawSystemStrip() {
  // Nine 14-unit cells and the 20-unit battery cell, so the battery starts at x 126; the glyphs
  // below are centred at 7 + 14 i.
  Save(9 * 14 + 20, 16, "system.png", [](cairo_t* cr) {
    // The bell is built around cx; the crossed form adds a red slash.
    const auto bell = [cr](double cx, bool crossed) {
      cairo_move_to(cr, cx - 4, 11);
      cairo_curve_to(cr, cx - 4, 4, cx - 3, 3.5, cx, 3.5);
      cairo_curve_to(cr, cx + 3, 3.5, cx + 4, 4, cx + 4, 11);
      cairo_close_path(cr);
      Fill(cr, kWhite);
      Circle(cr, cx, 12, 1.3);
      Fill(cr, kWhite);
      if (crossed) {
        cairo_move_to(cr, cx - 5, 2.5);
        cairo_line_to(cr, cx + 5, 13.5);
        Stroke(cr, kRed, 1.4);
      }
    };
    const auto headphones = [cr](double cx) {
      cairo_arc(cr, cx, 9, 4.5, kPi, 2 * kPi);
      Stroke(cr, kWhite, 1.3);
      RoundedRect(cr, cx - 5.5, 8.5, 2.5, 4.5, 0.8);
      RoundedRect(cr, cx + 3, 8.5, 2.5, 4.5, 0.8);
      Fill(cr, kWhite);
    };
    // The stroke comes after restore, so a 0.45 scale shrinks the shape but not the 1.1-unit line
    // width.
    const auto bluetooth = [cr](double cx, double scale, Rgb c) {
      cairo_save(cr);
      cairo_translate(cr, cx, 8);
      cairo_scale(cr, scale, scale);
      cairo_move_to(cr, -2.8, -2.5);
      cairo_line_to(cr, 2.8, 2.5);
      cairo_line_to(cr, 0, 5);
      cairo_line_to(cr, 0, -5);
      cairo_line_to(cr, 2.8, -2.5);
      cairo_line_to(cr, -2.8, 2.5);
      cairo_restore(cr);
      Stroke(cr, c, 1.1);
    };
    bell(7, true);
    bell(21, false);
    // vibrate: a phone with waves
    RoundedRect(cr, 35 - 2.5, 3, 5, 10, 1);
    Stroke(cr, kWhite, 1.2);
    for (double d : {-5.0, 5.0}) {
      cairo_move_to(cr, 35 + d, 5.5);
      cairo_line_to(cr, 35 + d, 10.5);
      Stroke(cr, kWhite, 1.1);
    }
    bluetooth(49, 1.0, kWhite);
    // Wi-Fi: three arcs and a dot
    for (int i = 1; i <= 3; ++i) {
      // Arcs of radius 2.8, 5.6 and 8.4 open upward around the dot at (63, 12.5).
      cairo_arc(cr, 63, 12.5, i * 2.8, -kPi * 0.75, -kPi * 0.25);
      Stroke(cr, kWhite, 1.2);
    }
    Circle(cr, 63, 12.5, 1);
    Fill(cr, kWhite);
    headphones(77);
    // data: up and down arrows
    cairo_move_to(cr, 88, 6);
    cairo_line_to(cr, 90, 3);
    cairo_line_to(cr, 92, 6);
    cairo_move_to(cr, 90, 3.5);
    cairo_line_to(cr, 90, 12);
    cairo_move_to(cr, 94, 10);
    cairo_line_to(cr, 96, 13);
    cairo_line_to(cr, 98, 10);
    cairo_move_to(cr, 96, 12.5);
    cairo_line_to(cr, 96, 4);
    Stroke(cr, kWhite, 1.2);
    // Both Bluetooth audio icons are headphones with a small Bluetooth mark, told apart only by
    // the mark's colour.
    headphones(105);
    bluetooth(105, 0.45, kBlue);
    headphones(119);
    bluetooth(119, 0.45, kGreen);
    // Battery outline: its inside is x 2..16, y 5..11 of the 20-unit cell, where the gauge goes.
    RoundedRect(cr, 126 + 1.5, 4 - 0.5, 15 + 1, 8 + 1, 1.5);
    Stroke(cr, kWhite, 1, 0.85);
    RoundedRect(cr, 126 + 17.5, 6, 1.8, 4, 0.6);
    Fill(cr, kWhite, 0.85);
  });
  // Network types 1 to 7, one frame each.
  Save(7 * 16, 16, "conicon.png", [](cairo_t* cr) {
    const char* names[] = {"G", "E", "3G", "H", "H+", "4G", "LTE"};
    // Names of three characters or more get the smaller size: "LTE" has both [1] and [2] set and
    // gets 5.6, while "3G" ends at [2] and keeps 7.
    for (int i = 0; i < 7; ++i) Text(cr, names[i], i * 16 + 8, 8, names[i][1] && names[i][2] ? 5.6 : 7, kWhite);
  });
  // An example operator's logo (the operator name "Mivo Mobile").
  Save(64, 12, "operator/Mivo Mobile.png", [](cairo_t* cr) {
    // The tile with its note at the left, and the name centred at x 38 in the remaining width.
    RoundedRect(cr, 0.5, 1, 11, 10, 2.5);
    Fill(cr, kBlue);
    NoteGlyph(cr, 6, 6, 8, kWhite);
    Text(cr, "mivo mobile", 38, 6, 7.5, kWhite);
  });
}

// The launcher icon on a 128-unit canvas: a rounded tile in the skin's blue with a white note.
void DrawIconOn(cairo_t* cr) {
  // The gradient spans the tile's own height, 8 to 120, ending in a darker blue.
  cairo_pattern_t* tile = cairo_pattern_create_linear(0, 8, 0, 120);
  cairo_pattern_add_color_stop_rgb(tile, 0, 0.30, 0.52, 1.0);
  cairo_pattern_add_color_stop_rgb(tile, 1, kBlue.r * 0.75, kBlue.g * 0.75, kBlue.b * 0.85);
  RoundedRect(cr, 8, 8, 112, 112, 26);
  cairo_set_source(cr, tile);
  cairo_fill(cr);
  cairo_pattern_destroy(tile);
  // The faint highlight outline sits half a unit inside the tile.
  RoundedRect(cr, 8.5, 8.5, 111, 111, 25.5);
  Stroke(cr, kWhite, 1, 0.25);
  NoteGlyph(cr, 66, 64, 84, kWhite);
}

void DrawIcon() {
  const std::filesystem::path svg = gOut / "mivo.svg";
  std::filesystem::create_directories(gOut);
  // The SVG surface is 128 units square, matching DrawIconOn's canvas without any scaling.
  cairo_surface_t* vector = cairo_svg_surface_create(svg.c_str(), 128, 128);
  cairo_t* cr = cairo_create(vector);
  DrawIconOn(cr);
  cairo_destroy(cr);
  // Finishing writes the file, so its status is read only after this call.
  cairo_surface_finish(vector);
  const bool written = cairo_surface_status(vector) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(vector);
  if (!written) {
    std::fprintf(stderr, "draw_skin: cannot write %s\n", svg.c_str());
    std::exit(1);
  }
  for (const int pixels : {48, 128}) {
    // 128 units must fill the picture, so 48 pixels gives 0.375 pixels per unit; gUnit is left at
    // 1 afterwards.
    gUnit = pixels / 128.0;
    Save(128, 128, "mivo-" + std::to_string(pixels) + ".png", DrawIconOn);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // The icon form is recognised only with exactly two arguments; "--icon" alone would be taken as
  // an output folder.
  if (argc == 3 && std::string(argv[1]) == "--icon") {
    gOut = argv[2];
    DrawIcon();
    return 0;
  }
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: draw_skin OUT_FOLDER [LAYOUT_SHIFT] | draw_skin --icon OUT_FOLDER\n");
    return 2;
  }
  gOut = argv[1];
  // std::atoi reads a non-numeric shift as 0, which then passes the check below as shift 0.
  const int shift = argc == 3 ? std::atoi(argv[2]) : 1;
  if (shift != 0 && shift != 1) {
    std::fprintf(stderr, "draw_skin: the layout shift is 0 or 1\n");
    return 2;
  }
  gUnit = shift == 1 ? 2 : 1;
  // Each Draw function writes its own files at the same gUnit.
  DrawBars();
  DrawControls();
  DrawCovers();
  DrawListIcons();
  DrawButtons();
  DrawMenuPictures();
  DrawSystemStrip();
  return 0;
}

#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/geometry.h"

namespace caldrix::platform {

// What a font is asked for.
struct FontDesc {
  std::string face = "Segoe UI";
  int pixelHeight = 12;  // the em height in pixels, 1 to 2000
  int weight = 400;      // 100 to 900; 400 normal, 700 bold
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
};

// A face at a size. "Segoe UI", "Segoe UI Light", "Arial", "MS Shell Dlg" and "Trebuchet MS"
// are drawn with Liberation Sans; glyphs a face lacks come from DejaVu Sans. A face that is
// not installed is drawn with Liberation Sans too, after one log line for that face. A
// height out of range is brought into it, after one log line.
class Font {
 public:
  Font();  // the default FontDesc
  explicit Font(FontDesc desc);
  // A face at a size in tenths of a point at the screen's DPI (90 is 9 pt).
  static Font FromPointSize(std::string_view face, int tenthsOfPoint);
  ~Font();
  Font(const Font& other);
  Font& operator=(const Font& other);

  const FontDesc& desc() const;
  // True when the face (or its stand-in) is installed.
  bool IsInstalled() const;
  // Line height (ascent plus descent) and ascent, in pixels.
  int Height() const;
  int Ascent() const;

 private:
  friend struct FontAccess;
  struct Impl;
  std::shared_ptr<const Impl> impl_;
};

// The font's dialog base units: the average width of the letters a-z and A-Z, rounded, and
// the line height (the units every dialog layout is written in).
Size MeasureDialogUnits(const Font& font);

// The size DrawText would fill with the text: flags as for Canvas::DrawText; `width` is the
// line width for kTextWordBreak.
Size MeasureText(std::string_view text, const Font& font, unsigned flags = 0, int width = 0);

// How far below the top of the text's layout (as MeasureText lays it out) the ink of its
// first line begins, in pixels: the room the font keeps above the tallest glyph of that
// line. 0 for an empty text.
int MeasureInkTop(std::string_view text, const Font& font);

// The line DrawText shows for a single-line `text` in `width` pixels: shortened with "..."
// as kTextEndEllipsis or kTextPathEllipsis in `flags` ask; unchanged when it fits.
std::string ElideText(std::string_view text, const Font& font, int width, unsigned flags);

// The outline (TrueType or OpenType) font families installed on the system, sorted without
// regard to case. Bitmap-only families are left out: text objects are built from glyph
// outlines.
std::vector<std::string> InstalledFontFamilies();

// The installed family that draws `face` when this system has no files of it ("Liberation
// Sans" for "Arial" and the other faces named above, compared without case); empty for any
// other face.
std::string FontStandIn(std::string_view face);

}  // namespace caldrix::platform

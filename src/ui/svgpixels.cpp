/*
 * Loads an SVG file, rasterises it at a size fitted to a box and copies it into the caller's pixel
 * buffer. Everything that can fail (arguments, file, document size, rasterising) comes before the
 * first write, so a false result leaves the buffer and `drawn` as they were. After that the steps
 * run in a fixed order: clear the box, copy the icon, adjust the colours of the copied area.
 */
#include "ui/svgpixels.h"

#include <algorithm>
#include <string>

#include "persist/datastream.h"
#include "persist/superfilemgr.h"
#include "platform/image.h"
#include "render/textures/texutils.h"

namespace caldrix {
namespace {

bool ReadDataFile(std::string_view path, std::string& bytes) {
  SuperFileMgr* files = GetSuperFileMgr();
  if (!files) return false;
  std::unique_ptr<DataStream> stream = files->Open(path, TextMode::kAnsi);
  if (!stream) return false;
  bytes.assign(static_cast<size_t>(stream->Remaining()), '\0');
  // Cuts the buffer to the bytes really read; a file that yields none counts as a failure.
  bytes.resize(stream->Read(bytes.data(), bytes.size()));
  return !bytes.empty();
}

constexpr int kSvgBrightness = 10;
constexpr int kSvgContrast = -2;
constexpr int kSvgSaturation = -20;

int ClampSide(double side, int box) {
  // A very flat icon keeps at least one row: size 24 with aspect 100 gives a height of 0.24,
  // truncated to 0 and raised to 1. The inner max keeps the upper bound from falling below the
  // lower one.
  return std::clamp(static_cast<int>(side), 1, std::max(box, 1));
}

}  // namespace

bool RenderSvgToPixels(std::string_view path, const SvgFit& fit, uint32_t* pixels, int rowStride,
                       platform::Size* drawn) {
  if (!pixels || fit.size <= 0 || fit.boxWidth <= 0 || fit.boxHeight <= 0) return false;
  std::string svg;
  double docWidth = 0;
  double docHeight = 0;
  if (!ReadDataFile(path, svg) || !platform::Image::SvgSize(svg, docWidth, docHeight)) return false;
  const double aspect = docWidth / docHeight;
  double width = fit.size;
  double height = fit.size;
  // At size 32 a 200 by 100 document becomes 32 by 16 and a 100 by 200 one 16 by 32. With
  // fitLongerSide off, the first becomes 64 by 32 before the box limits it.
  if (fit.fitLongerSide && aspect > 1.0)
    height = fit.size / aspect;
  else
    width = fit.size * aspect;
  const int w = ClampSide(width, fit.boxWidth);
  const int h = ClampSide(height, fit.boxHeight);
  const platform::Image image = platform::Image::FromSvg(svg, w, h);
  if (image.IsEmpty()) return false;

  for (int y = 0; y < fit.boxHeight; ++y)
    std::fill_n(pixels + static_cast<size_t>(y) * rowStride, fit.boxWidth, kSvgBoxBackground);
  // Never negative, as w and h have been limited to the box.
  const int left = fit.leftAligned ? 0 : (fit.boxWidth - w) / 2;
  const int top = fit.topAligned ? 0 : (fit.boxHeight - h) / 2;
  for (int y = 0; y < h; ++y) {
    const uint8_t* source = image.bits() + static_cast<size_t>(y) * image.stride();
    uint32_t* target = pixels + static_cast<size_t>(top + y) * rowStride + left;
    for (int x = 0; x < w; ++x, source += 4) {
      // Source bytes are B, G, R, A; the words keep red lowest. Uncovered pixels keep the
      // box's colour so that filtered edges do not darken.
      const uint32_t alpha = source[3];
      // Swaps red and blue: the bytes 10 20 30 FF (hex) become the word 0xFF102030.
      target[x] = alpha == 0 ? kSvgBoxBackground
                             : source[2] | (uint32_t{source[1]} << 8) |
                                   (uint32_t{source[0]} << 16) | (alpha << 24);
    }
  }
  // Icons come out a little brighter and softer than drawn, so that they sit quietly in the
  // interface beside its text.
  uint8_t* area = reinterpret_cast<uint8_t*>(pixels + static_cast<size_t>(top) * rowStride + left);
  // Works in place, with the same area as source and target. Only the icon's rectangle is passed,
  // so the box around it keeps its exact background.
  AdjustImageColors(area, area, static_cast<uint32_t>(w), static_cast<uint32_t>(h),
                    static_cast<uint32_t>(rowStride), static_cast<uint32_t>(rowStride),
                    kSvgBrightness, kSvgContrast, kSvgSaturation, 0, 0, false);
  if (drawn) *drawn = {w, h};
  return true;
}

}  // namespace caldrix

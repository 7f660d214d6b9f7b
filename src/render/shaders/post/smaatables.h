#pragma once

#include <array>

#include "render/textures/scratchimage.h"

namespace caldrix {

// The two lookup tables of subpixel morphological anti-aliasing (SMAA), computed as the
// technique's authors describe them. The anti-aliasing pass reads them from the data library;
// tools/makesmaatables writes them there from these functions.

// Area table: 160 x 560 texels, red and green the coverage the blend gives the pixel on each
// side of an edge. The left 80 columns hold the orthogonal patterns: for each of the seven
// subsample offsets a band of 80 rows, in it a 5 x 5 grid of 16 x 16 blocks, one per pair of
// end kinds (crossing edges found at the left and right end), and in each block the column the
// square root of the distance to the left end and the row that of the distance to the right
// end. The right 80 columns hold the diagonal patterns: for each of the five diagonal
// subsample offsets a band of 80 rows (the last two bands stay zero), in it a 4 x 4 grid of
// 20 x 20 blocks, one per pair of end kinds, and in each block the column the distance to the
// left end and the row that to the right end, in pixels. 8-bit RGBA (blue 0, alpha 255).
inline constexpr int kSmaaAreaWidth = 160;
inline constexpr int kSmaaAreaHeight = 560;
ScratchImage MakeSmaaAreaTable();

// Search table: 64 x 16 texels, 8-bit single channel: for a bilinear fetch of two pairs of
// edges at the end of a search, how many of the last two pixels (x 127) the line goes on.
// The left half serves searches to the left, the right half searches to the right; rows are
// stored from the last one.
inline constexpr int kSmaaSearchWidth = 64;
inline constexpr int kSmaaSearchHeight = 16;
ScratchImage MakeSmaaSearchTable();

// The orthogonal coverage {a1, a2} of one table entry: `pattern` 0-15 (bit 0 a crossing edge
// down at the left end, bit 1 down at the right end, bit 2 up at the left, bit 3 up at the
// right), `left` and `right` the distances to the ends in pixels and `offset` the subsample
// offset.
std::array<double, 2> SmaaOrthogonalArea(int pattern, double left, double right, double offset);

// The diagonal coverage {a1, a2} of one table entry: `pattern` 0-15 (the end kinds 0-3 of the
// texel block: bits 0 and 2 add 1 and 2 to the left end's, bits 3 and 1 to the right end's;
// kind 1 and 2 are the two kinds of crossing edge, 3 both, 0 none), `left` and `right` the
// distances to the ends in pixels and `offset` the subsample offset (along x; y takes its
// negative).
std::array<double, 2> SmaaDiagonalArea(int pattern, int left, int right, double offset);

}  // namespace caldrix

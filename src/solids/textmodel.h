#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace caldrix {

class Model;

// One stretch of text in one format: a font-list position (-1 or past the end: the stand-in
// face), style bits and an ARGB colour. Line feeds break lines.
struct TextRun {
  static constexpr int kBold = 1;
  static constexpr int kItalic = 2;
  static constexpr int kUnderline = 4;
  static constexpr int kStrikeOut = 8;

  std::string text;  // UTF-8
  int font = -1;
  int style = 0;
  uint32_t color = 0xFFFF8000u;
};

// Replaces the root's children of `model` with solid lettering: one part per line that has
// geometry, one mesh per run of the line, in the run's colour. Letters lie in the XZ plane,
// reading along +x with their tops toward +z, extruded from y = 0 up to `depth` (flat, facing
// both ways, for a depth of 0 or less); lines follow toward -z, `lineSpacing` line heights
// apart. `h` is the line height of the face (ascent plus descent). Lines are aligned by
// `alignment` (0 left, 1 centre, 2 right) and the block is moved so that its left edge lies
// at x = 0, its bottom at y = 0 and the top of its first line at z = 0. Characters that no
// installed face draws are left out without advancing the pen; a tab moves to the next
// multiple of 2h. Without any character the model keeps its parts. UI thread only.
void BuildTextModel(Model& model, const std::vector<TextRun>& runs, int alignment, float h,
                    float lineSpacing, float depth);

}  // namespace caldrix

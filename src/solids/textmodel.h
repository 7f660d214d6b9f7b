#pragma once

namespace caldrix {

class Model;
class RichText;

// Replaces the root's children of `model` with solid lettering: one part per line that has
// geometry, one mesh per formatting run of the line, in the run's colour. Letters lie in the XZ
// plane, reading along +x with their tops toward +z, extruded from y = 0 up to `depth` (flat,
// facing both ways, for a depth of 0 or less); lines follow toward -z, `lineSpacing` line heights
// apart. `h` is the line height of the face (ascent plus descent). Lines are aligned by the
// text's alignment (0 left, 1 centre, 2 right) and the block is moved so that its left edge lies
// at x = 0, its bottom at y = 0 and the top of its first line at z = 0. Characters that no
// installed face draws are left out without advancing the pen; a tab moves to the next
// multiple of 2h. Without any character the model keeps its parts. UI thread only.
void BuildTextModel(Model& model, const RichText& text, float h, float lineSpacing, float depth);

}  // namespace caldrix

#pragma once

#include "foundation/math/box3.h"
#include "foundation/math/float4.h"

namespace caldrix {

class Polyline;
class RenderPass;
class WideLine;
struct LineStyle;

// What the terrain modifiers drawn along a line (path graders, slopes) draw alike. UI thread.
// The modifier's plan line `line` (null: none yet) in `style`, just above `bounds`: in the plan
// passes, and in the 3D view while editing outside a walkthrough. True when the current pass
// also takes the modifier's edit marks (the main pass outside a walkthrough).
bool DrawModifierLine(WideLine* line, const LineStyle& style, const Box3& bounds);
// The screen rectangle of `outline` in `pass`, cached by the pass's number.
Box2 PassScreenRect(Polyline& outline, const RenderPass& pass);

}  // namespace caldrix

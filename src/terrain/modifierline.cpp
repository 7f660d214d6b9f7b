/*
 * Draws a modifier's plan line in the passes that take it, and looks up an outline's screen
 * rectangle for a pass.
 */
#include "terrain/modifierline.h"

#include <cstdint>

#include "foundation/math/screenrect.h"
#include "foundation/polylines/linestyle.h"
#include "foundation/polylines/polyline.h"
#include "objects/sceneservices.h"
#include "render/device/renderpass.h"
#include "render/shaders/lines/wideline.h"

namespace caldrix {

bool DrawModifierLine(WideLine* line, const LineStyle& style, const Box3& bounds) {
  const RenderPass* pass = CurrentPass();
  if (!pass || (pass->mask & 3u) == 0) return false;
  const bool walkthrough = GetSceneServices().IsWalkthrough();
  const bool ordinary = pass->kind != kPassPerspective && (pass->mask & kRenderSubPassMask) == 0;
  // A pass that is not ordinary must match kRenderInteractive exactly; one extra mask bit keeps
  // the line out. The height goes in negated: a top of 120 gives -121, empty bounds 0.
  if (line && (ordinary || (!walkthrough && pass->mask == kRenderInteractive)))
    line->Draw(style, -(bounds.IsEmpty() ? 0.0f : bounds.maxY + 1.0f));
  return (pass->mask & 1u) != 0 && !walkthrough;
}

Box2 PassScreenRect(Polyline& outline, const RenderPass& pass) {
  const ScreenView view = ScreenViewOf(pass);
  return outline.GetScreenRect(static_cast<int32_t>(pass.passNumber), view);
}

}  // namespace caldrix

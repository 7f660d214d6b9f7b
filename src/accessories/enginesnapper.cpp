/*
 * Turns the cursor's pick ray into a placement point on the scene, snapped through the caller's
 * engine.
 */
#include "accessories/enginesnapper.h"

#include "persist/settings.h"
#include "scene/scene.h"
#include "view/view.h"
#include "view/viewhost.h"

namespace caldrix {

bool PickUnderCursor(View& view, Scene& scene, SnapEngine& engine, WindowPoint cursor, Object* skip,
                     PlacementPoint& out) {
  Point3 start;
  Point3 end;
  view.GetPickRay(cursor, start, end);
  const Settings* settings = view.host().GetSettings();
  // ~0u has each bit set, so without settings the mask removes nothing.
  EngineSnapper snapper(engine, settings ? settings->SnapTypes : ~0u);
  return PickScenePoint(scene, start, end, skip, &snapper, out);
}

}  // namespace caldrix

#pragma once

namespace caldrix {

class Scene;
class Settings;

// Places the design's compass beside the lot after the lot size changed: its size a sixth of
// the lot's depth (not held to the page's limits), its centre just outside the lot's +x edge,
// halfway along the depth, at height 0 until the compass's update lifts it onto the ground.
// The lot is the drawing size at the print scale, each side held to 32..36000 inches. With
// `scene` and its compass the compass is marked dirty; without one only the settings
// change. UI thread only.
void ResetCompassPosition(Settings& settings, Scene* scene);

}  // namespace caldrix

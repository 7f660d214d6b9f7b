#pragma once

#include "foundation/math/point3.h"
#include "persist/objectref.h"

namespace caldrix {

// The birds of the walkthrough as the scene owns them: the scene starts them with the
// walkthrough, steps them once per update pass, draws them in the 3D passes and clears them
// when the walkthrough stops; the movie driver steps them once per movie frame. Accessories
// hand it the perch places their models carry. The animation library implements it and the
// application installs it. UI thread only.
class SceneFlock {
 public:
  virtual ~SceneFlock() = default;
  virtual void Start() = 0;
  virtual void Update() = 0;
  virtual void Clear() = 0;
  virtual void Draw() = 0;
  // A candidate perch at `position` on the accessory `host`, checked at the next perch check.
  virtual void AddPendingPerch(const ObjectRef& host, const Point3& position) = 0;
};

}  // namespace caldrix

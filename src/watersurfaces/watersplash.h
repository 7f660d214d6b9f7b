#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "environment/particleemitter.h"
#include "foundation/math/point3.h"
#include "persist/objectref.h"
#include "watersurfaces/ripplebelow.h"
#include "watersurfaces/splashpoint.h"

namespace caldrix {

class Object;
class Scene;
class Water;

// One splash where falling or flowing water lands on still water: the spray emitter drawn flat
// on that water and the repeating ripple in its simulation, both named by handle and id so that
// they go again when the record is destroyed (the owner rebuilds or is deleted), even when the
// emitter or the hit object went first.
class WaterSplash {
 public:
  WaterSplash(const ObjectRef& hitObject, const ObjectRef& emitter, uint32_t rippleId)
      : hitObject_(hitObject), emitter_(emitter), rippleId_(rippleId) {}
  // Deletes the emitter when it still lives and takes the ripple out of the hit object's water.
  virtual ~WaterSplash();
  WaterSplash(const WaterSplash&) = delete;
  WaterSplash& operator=(const WaterSplash&) = delete;

  // The colour of the owner's light (zero while it is off), which brightens the spray while
  // its emitter lives.
  virtual void SetLightColor(float r, float g, float b);

  const ObjectRef& hitObject() const { return hitObject_; }
  const ObjectRef& emitter() const { return emitter_; }
  uint32_t rippleId() const { return rippleId_; }
  const float* lightColour() const { return lightColour_; }

 private:
  ObjectRef hitObject_;
  ObjectRef emitter_;
  uint32_t rippleId_ = 0;
  float lightColour_[3] = {0.0f, 0.0f, 0.0f};
};

// The splashes one owner made; clearing the list destroys them.
using WaterSplashList = std::vector<std::unique_ptr<WaterSplash>>;

// The spray of a splash at `point`: flat rings on the water whose serial is `serial`, growing
// and fading over two to four seconds, two a second, at most eight.
ParticleSettings SplashSpraySettings(const Point3& point, int32_t serial);

// Makes the splash of water landing at `point` on `surface` (of `hitObject`) for `owner`: on
// still water a spray emitter (only `withEmitter`) filed in the scene's effects, and a
// repeating full-size ripple. Streams, sheets and jets get neither; nothing is appended then.
void CreateSplash(WaterSplashList& list, Object* owner, const Point3& point, Object* hitObject,
                  Water* surface, bool withEmitter);
// CreateSplash for every point, in list order.
void CreateSplashes(const SplashPointList& points, WaterSplashList& list, Object* owner,
                    bool withEmitter);

// The shore splashes of a pond or stream `region`: along its outline (resampled every 1.5
// units, at most 10000 points, turned to face up) a vertical probe just outside the edge looks
// for another object's water; where it finds some, `firstSurface` (the region's own water)
// gets a repeating ripple there, without spray. The probes skip the region itself.
void FindEdgeSplashes(Object& region, const std::vector<Point3>& outline, bool closed,
                      Water* firstSurface, WaterSplashList& list, const WaterRayTest& rayTest);
void FindEdgeSplashes(Object& region, const std::vector<Point3>& outline, bool closed,
                      Water* firstSurface, WaterSplashList& list, const Scene& scene);

// The probe points of FindEdgeSplashes: the resampled outline facing up, each point moved one
// unit out across the edge, on the ground plane (y 0).
std::vector<Point3> EdgeSplashProbes(const std::vector<Point3>& outline, bool closed);

}  // namespace caldrix

#pragma once

#include <cstdint>
#include <memory>

#include "foundation/math/box3.h"
#include "foundation/math/point3.h"

namespace caldrix {

class PickRecord;

// The fish of one pond as the pond owns them: made at the walkthrough start, stepped from the
// pond's per-frame hook and drawn in the pond's own draw. The animation library makes them.
class PondFishSchool {
 public:
  virtual ~PondFishSchool() = default;
  virtual void Update() = 0;
  virtual void Draw() = 0;
};

// What the fish need of the water they swim in: the outline they keep inside, its box, the
// water height, the water effect, the scene's ray pick (ground, obstacles) and the ripples of
// its surface. UI thread only.
class FishPond {
 public:
  virtual ~FishPond() = default;
  virtual bool FishOutlineClosed() const = 0;
  virtual bool FishOutlineContains(float x, float z) const = 0;
  // The outline's ground-plane bounds and the pond's 3D box.
  virtual Box3 FishOutlineBounds() const = 0;
  virtual Box3 FishPondBox() = 0;
  virtual float FishWaterLevel() const = 0;
  virtual int32_t FishWaterEffect() const = 0;
  virtual void FishRayTest(PickRecord& pick) const = 0;
  // A small ripple at `point` on the water (the two strengths of the ripple).
  virtual void AddFishRipple(const Point3& point, float span, float offset) = 0;
  // The pond's fish while the walkthrough has given it some; null otherwise.
  virtual PondFishSchool* FishSchool() = 0;
};

// How a pond gets its fish at the walkthrough start (populated); installed by the application.
using PondFishMaker = std::unique_ptr<PondFishSchool> (*)(FishPond& pond);
void SetPondFishMaker(PondFishMaker maker);
PondFishMaker GetPondFishMaker();

}  // namespace caldrix

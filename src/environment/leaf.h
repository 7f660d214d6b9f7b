#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/math/point3.h"
#include "objects/effect.h"

namespace caldrix {

class ControlCreator;
class Model;
class Object;
struct Box3;

// One leaf falling from a tree: it drifts with the wind (more in a stronger one), sways from
// side to side and tumbles as it falls, lies on whatever it lands on for a minute and is then
// gone. A plant's leaves fall only while the walkthrough runs and falling leaves are on; the
// plant designer's fall at any time while falling leaves are on. It belongs to
// the plant that dropped it (its owner removes it when it rebuilds) and is never saved. Lengths
// in inches, times in seconds. UI thread only: its motion is drawn from the program-wide
// random generator.
class Leaf : public Effect {
 public:
  static constexpr int32_t TypeId = kLeafTypeId;
  // How long a leaf lies where it landed, and the longest it falls.
  static constexpr float kRestSeconds = 60.0f;
  static constexpr float kLongestFall = 60.0f;

  explicit Leaf(const ObjectRef& handle) : Effect(handle) {}
  ~Leaf() override;

  int32_t GetTypeId() const override { return TypeId; }

  // Starts the fall of a copy of `model` (kept alive while the leaf lives) from `start`
  // (world), scaled by `scale` on each axis; the fall speed, drift, sway and spin are drawn
  // now.
  void Setup(std::shared_ptr<Model> model, const Point3& start, const Point3& scale);
  // The drift's factor for the design's "WindAmt": 0 and 2 give 0.5, 3 gives 1.5, 4 gives 3,
  // any other value (1 too) 1.
  static float WindFactor(int32_t windAmount);

  // Falls for `dt` seconds; false once the leaf has rested its time on the ground (or fell
  // for too long), when falling leaves are turned off, or for a walkthrough leaf once the
  // walkthrough has ended.
  bool Step(float now, float dt) override;
  // Queues the leaf in the current 3D pass where it is now.
  void Draw() override;
  void CountKind(EffectStats& stats) const override { ++stats.leaves; }

  Point3 Position() const { return position_; }
  bool Landed() const { return landed_; }
  const Model* model() const { return model_.get(); }

 private:
  std::shared_ptr<Model> source_;  // declared before the copy: it outlives it
  std::unique_ptr<Model> model_;
  Point3 scale_{1, 1, 1};
  Point3 path_;      // the centre of the sway, moving with the drift
  Point3 position_;  // where the leaf is drawn
  Point3 drift_;     // inches per second, horizontal
  float fallSpeed_ = 0;
  float swayWidth_ = 0;
  float swayRate_ = 0;  // radians per second
  float swayPhase_ = 0;
  Point3 spinAxis_{1, 0, 0};
  float spinRate_ = 0;
  float spin_ = 0;
  float age_ = 0;
  float rest_ = 0;
  bool landed_ = false;

 public:
  // A plant's leaf lives only while the walkthrough runs; the plant designer's at any time.
  bool walkthroughOnly = true;
};

// Drops one leaf of `model` for `owner`: made through the object table, scaled 1.25 to 1.5
// times, starting anywhere in the middle 70 % of `box` on each axis (drawn z, then y, then x),
// filed in the scene's effect list. Null without an object table or a leaf factory.
Leaf* DropLeaf(Object& owner, std::shared_ptr<Model> model, const Box3& box,
               bool walkthroughOnly = true);

// When a plant that drops leaves drops its next one, after dropping one at `now` (animation
// clock, seconds): half a second to two seconds later, drawn now.
float NextLeafDropTime(float now);

// Drops one of `leaves`, drawn at random, for `owner` as DropLeaf does. Null, without a draw,
// when there are none; null after the draw when `box` is empty.
Leaf* DropRandomLeaf(Object& owner, const std::vector<std::shared_ptr<Model>>& leaves,
                     const Box3& box, bool walkthroughOnly = true);

// The factory of leaves (plants make them as they drop their autumn leaves).
ControlCreator& GetCreatorLeaf();

}  // namespace caldrix

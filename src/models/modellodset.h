#pragma once

#include <cstdint>

#include "foundation/math/point3.h"

namespace caldrix {

class Model;
class ModelPart;
class Object;

// What a level choice needs of the pass being drawn and of the program's clock.
struct LodPass {
  uint32_t mask = 1;        // render-mode mask: 1 is the main view pass
  Point3 eye;               // camera position
  bool fullDetail = false;  // a pass other than the main one that asks for level 0
  uint32_t frame = 0;       // the program's frame counter
  double seconds = 0.0;     // the program's clock
};

// The current render pass and the program's clock as a level choice reads them. The clock
// and frame counter come from the hooks the application installs (0 without them).
LodPass CurrentLodPass();
void SetLodClock(double (*seconds)(), uint32_t (*frame)());

// Three versions of a model's geometry (detailed, medium, coarse), the root's children flagged
// as levels 0, 1 and 2. Each pass shows one level, or two while a change of level cross-fades
// over three quarters of a second. Between passes only level 0 is shown, so bounds, picks
// and collections see the detailed geometry. While the view draws the coarse picture of a
// moving camera, a plant's set shows level 2 alone, near or far. Owned by its model; UI
// thread only.
class ModelLodSet {
 public:
  ModelLodSet(Model& owner, ModelPart* const levels[3]);

  // Decides `current`, `target` and the weights for the pass.
  void ChooseLevels(const LodPass& pass);
  // The level for a model of radius `radius` seen from `distance` beyond it (inches).
  int ChooseLevel(float radius, float distance) const;
  void AdvanceTransition(double seconds);
  // Writes `weight` into the fade of the level's visible meshes.
  void SetLevelFade(int level, float weight);
  // Chooses for the pass and shows the levels in use with their fades.
  void PrepareDraw(const LodPass& pass);
  // Shows only the target level, fully.
  void PreparePlan();
  // Back to level 0 alone, fully; the main pass's state put back after another pass.
  void Restore();
  void Draw(Object* object, const LodPass& pass);

  int current() const { return current_; }
  int target() const { return target_; }
  float weight(int level) const { return weights_[level]; }
  ModelPart* level(int index) const { return levels_[index]; }
  // Whether level 2 holds high-detail plant meshes (read once, on first use).
  bool IsPlantSet();

 private:
  struct State {
    int current = 0;
    int target = 0;
    float lastDistance = 0.0f;
    uint32_t frameStamp = 0;
    float weights[3] = {0, 0, 0};
  };
  void ShowLevel(int level, bool show, float weight);

  Model& owner_;
  ModelPart* levels_[3];
  int maxLevel_ = 2;
  int current_ = 0;
  int target_ = 0;
  double transitionStart_ = 0.0;
  float weights_[3] = {1.0f, 1.0f, 1.0f};
  uint32_t frameStamp_ = 0xFFFFFFFF;
  float lastDistance_ = 9999999.0f;
  State saved_;
  bool hasSaved_ = false;
  int plantSet_ = -1;  // unknown until IsPlantSet reads it
};

}  // namespace caldrix

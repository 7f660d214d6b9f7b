/*
 * Picks which of three versions of a model's geometry a render pass shows, and cross-fades when
 * the choice changes. Draw runs the whole cycle: PrepareDraw chooses through ChooseLevels and sets
 * part visibility and material fades, the root is drawn, and Restore returns to level 0. The main
 * view pass keeps its level, target, weights and last distance from frame to frame. Other passes
 * borrow those fields after saving them, so Restore must follow such a pass before the next main
 * one.
 */
#include "models/modellodset.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "materials/material.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "render/coarsepicture.h"
#include "render/device/renderpass.h"
#include "render/textures/texture.h"

namespace caldrix {

namespace {

// Inches: ten feet is both the camera jump that switches at once and the least radius.
constexpr float kJumpDistance = 120.0f;
constexpr float kMinRadius = 120.0f;
// Seconds: the new level fades in up to kHalfFade, then the old one fades out until kFade.
constexpr double kHalfFade = 0.375;
constexpr double kFade = 0.75;

double (*g_seconds)() = nullptr;
uint32_t (*g_frame)() = nullptr;

}  // namespace

void SetLodClock(double (*seconds)(), uint32_t (*frame)()) {
  g_seconds = seconds;
  g_frame = frame;
}

LodPass CurrentLodPass() {
  LodPass pass;
  if (const RenderPass* current = CurrentPass()) {
    const RenderPass* decider = current;
    // A pass with such a mask takes mask, eye and detail from the pass before it, one step back
    // only, and so chooses as that pass would.
    if (current->mask >= 0x1000000 && current->previousPass) decider = current->previousPass;
    pass.mask = decider->mask;
    pass.eye = decider->eye;
    pass.fullDetail = (decider->mask & (kRenderPreviewFirst | kRenderPlantPicture)) != 0;
  }
  pass.seconds = g_seconds ? g_seconds() : 0.0;
  pass.frame = g_frame ? g_frame() : 0;
  return pass;
}

ModelLodSet::ModelLodSet(Model& owner, ModelPart* const levels[3]) : owner_(owner) {
  std::copy(levels, levels + 3, levels_);
}

// The curve is steep near the model and flattens with distance. With radius 120, distance 60
// scales to 0.29 and gives level 0, 300 to 1.31 and level 1, 600 to 2.25 and level 2. A negative
// distance, with the eye inside the sphere, clamps to level 0.
int ModelLodSet::ChooseLevel(float radius, float distance) const {
  const float t = std::clamp(distance / (10.0f * radius), 0.0f, 1.0f);
  const float scaled = (1.0f - (1.0f - t) * (1.0f - t)) * 3.0f;
  return std::clamp(static_cast<int>(std::round(scaled)), 0, maxLevel_);
}

void ModelLodSet::ChooseLevels(const LodPass& pass) {
  if (pass.mask != kRenderInteractive) {
    // Saved once until Restore, or a second choice would overwrite the main pass's state with a
    // borrowed one. transitionStart_ needs no saving because this branch leaves it alone.
    if (!hasSaved_) {
      saved_ = {
          current_, target_, lastDistance_, frameStamp_, {weights_[0], weights_[1], weights_[2]}};
      hasSaved_ = true;
    }
    if (pass.fullDetail) {
      current_ = target_ = 0;
      weights_[0] = 1.0f;
    } else {
      current_ = target_ = maxLevel_;
      weights_[maxLevel_] = 1.0f;
      frameStamp_ = 0;
      lastDistance_ = 9999999.0f;
    }
    return;
  }
  // Further draws in the same frame reuse the choice.
  if (frameStamp_ == pass.frame) return;
  frameStamp_ = pass.frame;
  const Box3& box = owner_.GetBounds();
  if (box.IsEmpty()) return;
  const float extent = std::max({box.maxX - box.minX, box.maxY - box.minY, box.maxZ - box.minZ});
  const float radius = std::max(0.5f * extent, kMinRadius);
  const Point3 centre{(box.minX + box.maxX) * 0.5f, (box.minY + box.maxY) * 0.5f,
                      (box.minZ + box.maxZ) * 0.5f};
  const float dx = centre.x - pass.eye.x, dy = centre.y - pass.eye.y, dz = centre.z - pass.eye.z;
  const float distance = std::sqrt(dx * dx + dy * dy + dz * dz) - radius;
  const float jump = std::fabs(lastDistance_ - distance);
  lastDistance_ = distance;
  // The first measured distance also lands here, because lastDistance_ starts huge, so a new model
  // appears without a fade.
  if (jump > kJumpDistance) {
    current_ = target_ = ChooseLevel(radius, distance);
    weights_[current_] = 1.0f;
    return;
  }
  // While a fade runs the target stays fixed; a new level is considered once it has ended.
  if (current_ == target_) {
    target_ = ChooseLevel(radius, distance);
    if (target_ == current_) return;
    transitionStart_ = pass.seconds;
  }
  AdvanceTransition(pass.seconds);
}

// One of the two levels is at full weight throughout. At 0.1875 s the target is at 0.5 over a full
// old level; at 0.5625 s the old level is at 0.5 under a full target.
void ModelLodSet::AdvanceTransition(double seconds) {
  const double x = seconds - transitionStart_;
  if (x < kHalfFade) {
    weights_[current_] = 1.0f;
    weights_[target_] = static_cast<float>(x / kHalfFade);
  } else if (x < kFade) {
    weights_[current_] = static_cast<float>((kFade - x) / kHalfFade);
    weights_[target_] = 1.0f;
  } else {
    current_ = target_;
    for (int level = 0; level < 3; ++level) weights_[level] = level == current_ ? 1.0f : 0.0f;
  }
}

void ModelLodSet::SetLevelFade(int level, float weight) {
  ModelPart* part = levels_[level];
  if (!part->IsVisible()) return;
  std::vector<Mesh*> meshes;
  part->CollectMeshes(meshes, true, PartFilter::kVisible);
  for (Mesh* mesh : meshes) {
    const MaterialRef& material = mesh->GetMaterial();
    if (!material || material->fade == weight) continue;
    // The fade goes into a copy, so other holders of this material keep theirs.
    auto faded = std::make_shared<Material>(*material);
    faded->fade = weight;
    mesh->SetMaterial(std::move(faded));
  }
}

void ModelLodSet::ShowLevel(int level, bool show, float weight) {
  levels_[level]->SetVisible(show);
  if (show) SetLevelFade(level, weight);
}

bool ModelLodSet::IsPlantSet() {
  if (plantSet_ < 0) {
    const MeshList& meshes = levels_[2]->Meshes();
    plantSet_ = std::any_of(meshes.begin(), meshes.end(), [](const auto& mesh) {
      return mesh->GetMaterial() && mesh->GetMaterial()->shader == kHDPlantShader;
    });
  }
  return plantSet_ != 0;
}

void ModelLodSet::PrepareDraw(const LodPass& pass) {
  ChooseLevels(pass);
  // The coarse picture of a moving camera draws a plant at its coarsest level (which the plant
  // shader thins further); the choice above goes on, so the still picture that follows takes
  // up where it would have.
  if (DrawingCoarsePicture() && !pass.fullDetail && IsPlantSet()) {
    ShowLevel(0, false, 0.0f);
    ShowLevel(1, false, 0.0f);
    ShowLevel(2, true, 1.0f);
    return;
  }
  ShowLevel(0, current_ == 0 || target_ == 0, weights_[0]);
  for (int level = 1; level < 3; ++level) {
    ShowLevel(level, current_ == level || target_ == level, weights_[level]);
  }
}

void ModelLodSet::PreparePlan() {
  for (int level = 0; level < 3; ++level) {
    if (level == target_) {
      ShowLevel(level, true, 1.0f);
    } else {
      // Must precede hiding, since SetLevelFade skips a hidden part.
      SetLevelFade(level, 0.0f);
      levels_[level]->SetVisible(false);
    }
  }
}

void ModelLodSet::Restore() {
  ShowLevel(0, true, 1.0f);
  levels_[1]->SetVisible(false);
  levels_[2]->SetVisible(false);
  if (hasSaved_) {
    current_ = saved_.current;
    target_ = saved_.target;
    lastDistance_ = saved_.lastDistance;
    frameStamp_ = saved_.frameStamp;
    std::copy(saved_.weights, saved_.weights + 3, weights_);
    hasSaved_ = false;
  }
}

void ModelLodSet::Draw(Object* object, const LodPass& pass) {
  PrepareDraw(pass);
  owner_.RefreshTransforms();
  if (owner_.Root()) owner_.Root()->Draw(object);
  Restore();
}

}  // namespace caldrix

/*
 * Simulates single leaves that fall, sway, land and vanish. DropRandomLeaf picks a model and hands
 * it to DropLeaf, which makes the object, gives it an owner, lets Setup draw its motion at random
 * and then files it with the scene's effects. From then on Step moves it and Draw places the model
 * where Step left it; a false result from Step ends the leaf. The random numbers come from one
 * shared generator, so the order of the draws decides which value each property gets.
 */
#include "environment/leaf.h"

#include <cmath>
#include <utility>

#include "foundation/math/angles.h"
#include "foundation/math/box3.h"
#include "foundation/math/matrix.h"
#include "foundation/math/random.h"
#include "foundation/surfaceheight.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/controlcreator.h"
#include "objects/object.h"
#include "objects/objecttable.h"
#include "objects/sceneservices.h"
#include "persist/settings.h"
#include "render/device/device.h"

namespace caldrix {

namespace {

// The terrain and the objects a leaf can come to rest on.
constexpr int kLandingHeightMode = 3;

// A draw between `low` and `high`.
float Between(float low, float high) { return low + (high - low) * RandomUnit(); }

class CreatorLeaf : public ControlCreator {
 public:
  Control* Create(const ObjectRef& handle) override { return new Leaf(handle); }
  int32_t GetTypeId() const override { return Leaf::TypeId; }
  const char* GetTypeName() const override { return "Leaf"; }
  void BuildPropTemplate() override {}
};

}  // namespace

// Defined here, where Model is a complete type; the header merely declares Model, and destroying
// the unique_ptr needs the full definition.
Leaf::~Leaf() = default;

void Leaf::Setup(std::shared_ptr<Model> model, const Point3& start, const Point3& scale) {
  source_ = std::move(model);
  model_.reset();
  // Each leaf works on its own copy because Draw writes the leaf's transform into the model's
  // root. With a null model the leaf still falls and ends in Step, but Draw shows nothing.
  if (source_) {
    model_ = std::make_unique<Model>("leaf");
    model_->CopyFrom(*source_);
  }
  scale_ = scale;
  path_ = position_ = start;
  // A leaf sinks at a walking pace and the breeze carries it about as fast.
  fallSpeed_ = Between(18.0f, 36.0f);
  const float heading = Between(0.0f, 2.0f * kPiF);
  const float drift = Between(6.0f, 24.0f);
  const Settings* settings = Settings::Global();
  const float wind = WindFactor(settings ? settings->WindAmt : 0);
  // Drift ranges from 6 * 0.5 = 3 to 24 * 3 = 72 inches per second. Without settings the amount 0
  // applies, so the factor is 0.5.
  drift_ = {std::cos(heading) * drift * wind, 0.0f, std::sin(heading) * drift * wind};
  swayWidth_ = Between(6.0f, 16.0f);
  swayRate_ = Between(1.2f, 2.4f);
  swayPhase_ = Between(0.0f, 2.0f * kPiF);
  spinAxis_ = {Between(-1.0f, 1.0f), Between(-1.0f, 1.0f), Between(-1.0f, 1.0f)};
  // Three draws close to zero give no usable direction, so the x axis stands in.
  if (spinAxis_.Normalize() < 1e-4f) spinAxis_ = {1, 0, 0};
  spinRate_ = Between(1.5f, 4.5f);
  spin_ = Between(0.0f, 2.0f * kPiF);
  age_ = 0;
  rest_ = 0;
  landed_ = false;
}

float Leaf::WindFactor(int32_t windAmount) {
  switch (windAmount) {
    case 0:
    case 2:
      return 0.5f;
    case 3:
      return 1.5f;
    case 4:
      return 3.0f;
    default:
      return 1.0f;
  }
}

bool Leaf::Step(float /*now*/, float dt) {
  const Settings* settings = Settings::Global();
  if (settings && !settings->FallingLeavesEnabled) return false;
  if (walkthroughOnly && !GetSceneServices().IsWalkthrough()) return false;
  // Rest time starts with the step after the landing, and position and spin stay frozen from then
  // on.
  if (landed_) {
    rest_ += dt;
    return rest_ < kRestSeconds;
  }
  age_ += dt;
  if (age_ > kLongestFall) return false;
  // The sway is added to path_ afresh each step and never stored in it, so the swings don't add up
  // to a sideways drift.
  path_ = path_ + drift_ * dt;
  path_.y -= fallSpeed_ * dt;
  spin_ += spinRate_ * dt;
  // The sway runs across the drift (along x when there is none).
  Point3 across{-drift_.z, 0.0f, drift_.x};
  if (across.Normalize() < 1e-4f) across = {1, 0, 0};
  position_ = path_ + across * (swayWidth_ * std::sin(swayRate_ * age_ + swayPhase_));
  // The height is sampled under the swayed position, where the leaf is drawn, not under path_.
  const float ground =
      SurfaceHeightAt(GetSurfaceHeightSource(), kLandingHeightMode, position_.x, position_.z, 0);
  if (position_.y <= ground) {
    position_.y = ground;
    landed_ = true;
  }
  return true;
}

void Leaf::Draw() {
  if (!model_ || !model_->Root()) return;
  // A leaf moves every frame until it ends: the view keeps drawing while one shows.
  if (RenderDevice* device = Device()) device->pictureAnimated = true;
  Matrix m;
  // Scale, turn, move: in this order the leaf is scaled along its own axes and turns about its own
  // origin before it goes to its place.
  m.ScaleXYZ(scale_.x, scale_.y, scale_.z);
  // Lying on the ground it keeps the turn it landed with, about the vertical only.
  if (landed_)
    m.RotateY(spin_);
  else
    m.RotateAxis(spinAxis_, spin_);
  m.Translate(position_);
  model_->Root()->SetLocalTransform(m);
  model_->MarkDirty();
  model_->Draw(nullptr);
}

Leaf* DropLeaf(Object& owner, std::shared_ptr<Model> model, const Box3& box, bool walkthroughOnly) {
  ObjectTable* table = GetObjectTable();
  if (!table) return nullptr;
  const float scale = 1.25f + 0.25f * RandomUnit();
  auto* leaf = dynamic_cast<Leaf*>(table->CreateObject(Leaf::TypeId));
  if (!leaf) return nullptr;
  leaf->SetOwner(&owner);
  auto inside = [](float low, float high) {
    const float extent = high - low;
    return (low + high) * 0.5f - 0.35f * extent + 0.7f * extent * RandomUnit();
  };
  const float z = inside(box.minZ, box.maxZ);
  const float y = inside(box.minY, box.maxY);
  const float x = inside(box.minX, box.maxX);
  // Setup and the walkthrough flag come before AddEffect, so the scene gets a finished leaf. The
  // flag defaults to true, which would end a designer's leaf at its first Step outside a
  // walkthrough.
  leaf->Setup(std::move(model), {x, y, z}, {scale, scale, scale});
  leaf->walkthroughOnly = walkthroughOnly;
  GetSceneServices().AddEffect(*leaf);
  // The view draws the new leaf; while it falls its drawing keeps the view drawing.
  GetSceneServices().RequestRedraw();
  return leaf;
}

float NextLeafDropTime(float now) { return now + 0.5f + 1.5f * RandomUnit(); }

Leaf* DropRandomLeaf(Object& owner, const std::vector<std::shared_ptr<Model>>& leaves,
                     const Box3& box, bool walkthroughOnly) {
  if (leaves.empty()) return nullptr;
  const int last = static_cast<int>(leaves.size()) - 1;
  // The index is drawn before the box is tested, so moving that test up would shift the later
  // numbers of the shared generator.
  const std::shared_ptr<Model>& leaf = leaves[static_cast<size_t>(RandomInt(last))];
  if (box.IsEmpty()) return nullptr;
  return DropLeaf(owner, leaf, box, walkthroughOnly);
}

ControlCreator& GetCreatorLeaf() {
  static CreatorLeaf creator;
  return creator;
}

}  // namespace caldrix

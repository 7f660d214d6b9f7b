/*
 * Turns a library plant's path, age, seasons and variation into a model instance with a display
 * scale and a placement matrix. The constructor takes the instance from the shared plant cache and
 * derives its scale at once. UpdateTransform reads that scale and size, so after a change of age
 * or instance UpdateScale has to run first.
 */
#include "plants/plantmodelref.h"

#include <algorithm>
#include <numbers>

#include "environment/leaf.h"
#include "foundation/math/matrix.h"
#include "models/model.h"

namespace caldrix {

namespace {

// Beyond 89 degrees a tilted picture lies flat and is lifted clear of the ground.
constexpr float kFlatTilt = 1.553343f;

}  // namespace

PlantModelRef::PlantModelRef(std::string_view plantPath, float ageMonths, uint32_t seasonBits,
                             int32_t seedVariation)
    : path(plantPath), age(ageMonths), seasons(seasonBits), variation(seedVariation) {
  PlantVariants& variants = GetPlantModelCache().GetVariants(plantPath);
  instance = variants.Instantiate(ageMonths, seasonBits, seedVariation);
  UpdateScale();
}

void PlantModelRef::SpawnFallingLeaf(Object& plant) {
  Model* shown = model();
  if (!shown || kind() != kPlantSeed) return;
  DropRandomLeaf(plant, instance->fallLeaves, shown->GetBounds());
}

void PlantModelRef::UpdateScale() {
  if (!instance) return;
  const Point3 s = instance->size;
  const float h = instance->height;
  const float matureAge = instance->entry ? instance->entry->info.matureAge : 0.0f;
  // A library entry without a mature age shows the plant at its mature height.
  float height = matureAge > 0 ? age / matureAge * h : h;
  // With h = 240 and a mature age of 120 months, age 30 gives 60 inches; age 3 gives 6, which is
  // raised to 12.
  height = std::max(height, h >= 60.0f ? 12.0f : 0.5f);
  float k = height / s.y;
  Point3 shown{std::min(k * s.x, kMaxExtent), k * s.y, k * s.z};
  // Too tall a plant shrinks evenly: an instance of 50 x 100 x 50 at height 2400 has k lowered
  // from 24 to 12 and shows as 600 x 1200 x 600.
  if (shown.y > kMaxExtent) {
    k = kMaxExtent / s.y;
    shown = {k * s.x, kMaxExtent, k * s.z};
  }
  if (shown.z > kMaxExtent) {
    k = kMaxExtent / s.z;
    shown = {k * s.x, k * s.y, kMaxExtent};
  }
  scale = {shown.x / s.x, shown.y / s.y, shown.z / s.z};
  size = shown;
}

void PlantModelRef::UpdateTransform(float viewHeading) {
  Model* m = model();
  if (!m || !m->Root()) return;
  Matrix matrix;
  matrix.ScaleXYZ(mirror ? -scale.x : scale.x, scale.y, scale.z);
  if (flipVertically) {
    // Mirrors about half the displayed height, so the plant stays on the ground: at height 100 the
    // base goes from 0 to -50, 50 and finally 100.
    const float f = size.y / 2;
    if (f != 0) matrix.TranslateXYZ(0, -f, 0);
    matrix.ScaleXYZ(1, -1, 1);
    if (f != 0) matrix.TranslateXYZ(0, f, 0);
  }
  float lift = 0;
  if (tilt > 0) {
    matrix.RotateX(tilt);
    if (tilt > kFlatTilt) lift = 1.0f;
  }
  const bool picture = kind() == kPlantPicture;
  matrix.RotateZ(picture ? 0.0f : rotation.z);
  matrix.RotateX(picture ? 0.0f : rotation.x);
  matrix.RotateY(faceViewer ? viewHeading + std::numbers::pi_v<float> / 2 : rotation.y);
  const Point3 at{position.x, position.y + lift, position.z};
  if (at.x != 0 || at.y != 0 || at.z != 0) matrix.Translate(at);
  m->Root()->SetLocalTransform(matrix);
  m->MarkDirty();
}

}  // namespace caldrix

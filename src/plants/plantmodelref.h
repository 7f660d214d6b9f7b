#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/math/point3.h"
#include "plants/plantvariants.h"

namespace caldrix {

class Model;
class Object;

// What a placed plant holds of its library plant: the file, the age and season it is shown
// at, the variant instance chosen for them, the placement of that instance and the display
// scale that makes it as tall as a plant of that age (growing linearly to the mature height at
// the mature age, never below 12 inches for plants that grow to 60 inches or more, else 0.5,
// never beyond 1200 inches on any axis). Lengths inches, ages months, angles radians.
class PlantModelRef {
 public:
  static constexpr float kMaxExtent = 1200.0f;

  PlantModelRef(std::string_view path, float ageMonths, uint32_t seasons, int32_t variation);

  // Scale and displayed size from the age and the instance.
  void UpdateScale();
  // The placement matrix on the instance model's root part. `viewHeading` is the heading of
  // the camera's view direction, used by pictures that face the viewer.
  void UpdateTransform(float viewHeading);

  // Drops one of the instance's falling leaves from the plant's box for `plant`; nothing for
  // plants other than seeds shown in autumn with leaves that fall.
  void SpawnFallingLeaf(Object& plant);

  Model* model() const { return instance ? instance->model.get() : nullptr; }
  PlantVariants* entry() const { return instance ? instance->entry : nullptr; }
  int32_t kind() const { return entry() ? entry()->info.kind : kPlantModel; }

  Point3 position{0, 0, 0};
  Point3 rotation{0, 0, 0};
  Point3 scale{1, 1, 1};
  Point3 size{1, 1, 1};
  std::string path;
  float age = 0;
  uint32_t seasons = kAllSeasons;
  std::unique_ptr<PlantModelInstance> instance;
  bool faceViewer = true;
  bool mirror = false;
  bool flipVertically = false;
  float tilt = 0;
  int32_t variation = 0;
};

}  // namespace caldrix

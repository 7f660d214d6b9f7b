#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/matrix.h"
#include "foundation/math/point3.h"

namespace caldrix {

class TreeGenerator;
struct HDTreeFoliage;
struct HDTreeLevel;
struct HDTreePlacement;

// One leaf to be meshed: its slot, its matrix relative to its root frame, its curl.
struct FoliageInstance {
  const HDTreeFoliage* slot = nullptr;
  Matrix matrix;
  int32_t rootIndex = 0;
  float curl = 0.0f;  // radians
  bool endFlag = false;
};

// One trunk, bough, branch or twig while the tree grows: its bent centre line (in its own
// space), its tube and its leaves. Made and deleted within one growth.
class TreeStem {
 public:
  using List = std::vector<std::unique_ptr<TreeStem>>;

  // Where a stem grows: its matrix relative to its root frame, the root, its position on the
  // parent (0..1) and the parent's own position.
  struct Place {
    Matrix matrix;
    int32_t root = 0;
    float pos = 0.0f;
    float parentPos = 0.0f;
  };

  TreeStem(TreeGenerator& generator, int level, bool endFlag, int sides, int lodLimit)
      : generator_(generator),
        level_(level),
        endFlag_(endFlag),
        sides_(sides),
        lodLimit_(lodLimit) {}

  // Grows the stem and, depth first, its children, which are appended to `list` after their
  // own children. A negative `diamScale` is an absolute scale (no automatic scaling).
  void Grow(List& list, const Place& place, int32_t seed, bool mainFlag, float diamScale);
  // Keeps one of each group of leaves that lie on top of each other.
  void MergeFoliage();
  // Turns a leaf's face towards the light by its slot's sun angle and strength.
  void OrientFoliage(FoliageInstance& instance, float treeTop) const;

  int level() const { return level_; }
  int sides() const { return sides_; }
  const Box3& bounds() const { return bounds_; }
  const std::vector<Point3>& points() const { return points_; }
  std::vector<FoliageInstance>& instances() { return instances_; }

 private:
  void BuildCenterLine(const Place& place, const HDTreeLevel& shape, float diamScale);
  void SpawnChildren(List& list, const Place& place, const HDTreePlacement& placement,
                     const HDTreeFoliage* slot, int32_t seed, bool mainFlag, float diamScale);
  void GrowChild(List& list, const Matrix& x, const Place& place, bool endChild, float pos,
                 int32_t seed, bool mainFlag, float diamScale);
  void PlaceFoliage(const HDTreeFoliage& slot, Matrix x, int32_t root, float t, bool endFlag);

  TreeGenerator& generator_;
  int level_;
  bool endFlag_;
  int sides_;
  int lodLimit_;
  std::vector<Point3> points_;
  std::vector<Point3> upPoints_;
  Box3 bounds_;
  std::vector<FoliageInstance> instances_;
  float centreLength_ = 0.0f;
  float upLength_ = 0.0f;
};

}  // namespace caldrix

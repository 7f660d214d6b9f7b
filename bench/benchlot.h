#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/matrix.h"
#include "foundation/math/pickrecord.h"
#include "foundation/math/rays.h"
#include "objects/object.h"
#include "scene/sceneterrain.h"

namespace caldrix::bench {

// A rolling lot of 64 × 64 tiles of 120 inches, the ground that the pick benchmarks run over,
// and the stand-ins a design needs around it: objects picked by their boxes and a terrain
// picked by the lot's triangles, so that a reference library can test the very same triangles.
inline constexpr int32_t kLotTiles = 64;
inline constexpr float kLotTileSize = 120.0f;
inline constexpr float kLotSide = kLotTiles * kLotTileSize;

inline float LotHeightAt(float x, float z) {
  return 40.0f * std::sin(x * 0.002f) * std::cos(z * 0.003f) +
         6.0f * std::sin(x * 0.03f + z * 0.02f);
}

// The lot's triangles: two a tile, tile by tile in rows; one spare position at the end (Embree
// reads 16 bytes of the last position).
struct LotGround {
  std::vector<Point3> vertices;
  std::vector<uint32_t> indices;
};

inline LotGround MakeLotGround() {
  LotGround ground;
  for (int j = 0; j <= kLotTiles; ++j) {
    for (int i = 0; i <= kLotTiles; ++i) {
      const float x = static_cast<float>(i) * kLotTileSize;
      const float z = static_cast<float>(j) * kLotTileSize;
      ground.vertices.push_back({x, LotHeightAt(x, z), z});
    }
  }
  ground.vertices.push_back({});
  for (int j = 0; j < kLotTiles; ++j) {
    for (int i = 0; i < kLotTiles; ++i) {
      const auto a = static_cast<uint32_t>(j * (kLotTiles + 1) + i);
      const uint32_t b = a + kLotTiles + 1;
      ground.indices.insert(ground.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
  }
  return ground;
}

// A design object that is its box: picks hit the box where the ray enters it.
class BenchBoxObject : public Object {
 public:
  explicit BenchBoxObject(const Box3& box, uint32_t kindFlags = 0,
                          const ObjectRef& handle = ObjectRef{})
      : Object(handle), box(box) {
    flags |= kindFlags;
  }
  void Update() override {}
  int32_t GetSurfaceDepth() override { return 3; }
  void GetDisplayName(std::string&, int32_t& textId, int32_t) override { textId = 0; }
  Box3 GetBox3() override { return box; }
  Matrix GetXform() override { return Matrix::Identity; }
  void Pick(PickRecord& pick) override {
    Point3 hit;
    if (!IntersectRayBox(box, pick.start, pick.direction, pick.length, &hit)) return;
    const Point3 d = hit - pick.start;
    pick.AddHit(this, hit, {0, 1, 0}, std::sqrt(Dot(d, d)));
  }
  Box3 box;
};

// The terrain over `ground` (not owned; it outlives the terrain).
class BenchLotTerrain : public BenchBoxObject, public SceneTerrain {
 public:
  explicit BenchLotTerrain(const LotGround& ground) : BenchBoxObject(Box3{}), ground_(ground) {
    box.AddPoint({0, -60, 0});
    box.AddPoint({kLotSide, 60, kLotSide});
  }
  bool IsTerrain() override { return true; }
  uint32_t GetUpdatePriority() override { return 0x01000000; }
  int32_t TileCountX() const override { return kLotTiles; }
  int32_t TileCountZ() const override { return kLotTiles; }
  float TileSizeX() const override { return kLotTileSize; }
  float TileSizeZ() const override { return kLotTileSize; }
  bool TileHeightRange(int32_t x, int32_t z, float& lo, float& hi) const override {
    if (x < 0 || z < 0 || x >= kLotTiles || z >= kLotTiles) return false;
    lo = -60.0f;
    hi = 60.0f;
    return true;
  }
  uint32_t ChangeCounter() const override { return 1; }
  void PickGroundPlane(PickRecord&) override {}
  void PickTile(PickRecord& pick, int32_t x, int32_t z) override {
    const size_t first = (static_cast<size_t>(z) * kLotTiles + static_cast<size_t>(x)) * 6;
    for (size_t t = first; t < first + 6; t += 3) {
      Point3 hit;
      if (!IntersectRayTriangle(pick.start, pick.direction, pick.length, false,
                                ground_.vertices[ground_.indices[t]],
                                ground_.vertices[ground_.indices[t + 1]],
                                ground_.vertices[ground_.indices[t + 2]], &hit))
        continue;
      const Point3 d = hit - pick.start;
      pick.AddHit(this, hit, {0, 1, 0}, std::sqrt(Dot(d, d)));
    }
  }
  void UpdateRegion(SceneObjectList&, Box2&) override {}

 private:
  const LotGround& ground_;
};

}  // namespace caldrix::bench

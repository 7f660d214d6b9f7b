#pragma once

#include <cstdint>
#include <vector>

#include "benchlot.h"
#include "foundation/math/box3.h"
#include "watersurfaces/waterlist.h"
#include "watersurfaces/watervertex.h"

namespace caldrix::bench {

// A design object that owns water and answers the water picks with it.
class BenchWaterObject : public BenchBoxObject {
 public:
  using BenchBoxObject::BenchBoxObject;
  WaterList* GetWaterList() override { return &water; }
  void Pick(PickRecord& pick) override { water.HitTest(pick, this); }
  WaterList water;
};

// A square of still water `side` wide from (x0, z0) at `height`, `cells` a side (two triangles
// a cell, facing up so that downward rays meet their front faces), with the same triangles for
// a reference library: `positions` ends with a spare point (Embree reads 16 bytes of the last).
struct BenchWaterGrid {
  std::vector<WaterPoolVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<Point3> positions;
  Box3 box;
};

inline BenchWaterGrid MakeBenchWaterGrid(float x0, float z0, float side, int cells, float height) {
  BenchWaterGrid grid;
  for (int j = 0; j <= cells; ++j)
    for (int i = 0; i <= cells; ++i) {
      const float x = x0 + side * static_cast<float>(i) / static_cast<float>(cells);
      const float z = z0 + side * static_cast<float>(j) / static_cast<float>(cells);
      grid.vertices.push_back({x, height, z, x / 36.0f, z / 36.0f});
    }
  for (int j = 0; j < cells; ++j)
    for (int i = 0; i < cells; ++i) {
      const auto a = static_cast<uint32_t>(j * (cells + 1) + i);
      const uint32_t b = a + static_cast<uint32_t>(cells) + 1;
      grid.indices.insert(grid.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
  for (const WaterPoolVertex& v : grid.vertices) {
    grid.box.AddPoint({v.x, v.y, v.z});
    grid.positions.push_back({v.x, v.y, v.z});
  }
  grid.positions.push_back({});
  return grid;
}

}  // namespace caldrix::bench

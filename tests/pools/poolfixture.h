#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "materials/familyfixture.h"
#include "objects/objectkeys.h"
#include "objects/objecttable.h"
#include "pools/pool.h"
#include "pools/registertypes.h"

namespace caldrix::test {

// A rectangle on the ground, wound as the tool draws it.
inline std::vector<Point3> PoolRectangle(float x, float z, float width, float depth) {
  return {{x, 0, z}, {x + width, 0, z}, {x + width, 0, z + depth}, {x, 0, z + depth}};
}

// The pool family's registry, object table and stand-in scene services (flat ground at 0).
class PoolTest : public FamilyTest<RegisterPools> {
 protected:
  Pool* NewPool(const std::vector<Point3>& points) {
    auto* pool = dynamic_cast<Pool*>(table.CreateObject(Pool::TypeId));
    EXPECT_NE(pool, nullptr);
    if (!pool) return nullptr;
    pool->InitFromPoints(points, std::vector<int32_t>(points.size(), 0), {});
    return pool;
  }
  // Updates each pool and runs the pool pass over them in the given (build) order.
  static void BuildAll(const std::vector<Pool*>& pools) {
    std::vector<Object*> sorted;
    for (Pool* pool : pools) {
      pool->Update();
      sorted.push_back(pool);
    }
    for (Pool* pool : pools) pool->Build(sorted);
  }
  static std::string Saved(Object& object) { return SavedKeys(object); }
  static void LoadFrom(Object& object, const std::string& text) { LoadKeys(object, text); }
};

}  // namespace caldrix::test

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "materials/objectpictures.h"
#include "pools/pool.h"
#include "pools/registertypes.h"

namespace caldrix {
namespace {

using PoolPictureTest = test::ObjectPictureTest<RegisterPools>;

Pool* MakePicturePool(ObjectTable& table, const std::vector<Point3>& points) {
  auto* pool = dynamic_cast<Pool*>(table.CreateObject(Pool::TypeId));
  if (pool) pool->InitFromPoints(points, std::vector<int32_t>(points.size(), 0), {});
  return pool;
}

// A pool with coping on two edges, a plain wall and a glass wall, a spa standing higher in its
// corner, as a user sees them in plan and in perspective.
TEST_F(PoolPictureTest, PoolWithEdgeKindsAndARaisedSpa) {
  Pool* pool =
      MakePicturePool(table, {{-200, 0, -120}, {200, 0, -120}, {200, 0, 120}, {-200, 0, 120}});
  Pool* spa = MakePicturePool(table, {{90, 0, 40}, {190, 0, 40}, {190, 0, 140}, {90, 0, 140}});
  ASSERT_TRUE(pool && spa);
  const float kinds[] = {1, 1, 0, 5};
  auto& points = pool->outline.curves[0]->points;
  for (size_t i = 0; i < points.size(); ++i) points[i].data[Pool::kEdgeKindSlot] = kinds[i];
  // Raised off the plain ground, which no pool cuts yet.
  pool->height = 12.0f;
  spa->height = 30.0f;
  const std::vector<Object*> sorted = {spa, pool};
  for (Object* object : sorted) object->Update();
  spa->Build(sorted);
  pool->Build(sorted);
  objects = {pool, spa};
  ExpectPictures(std::filesystem::path(CALDRIX_TEST_DATA_DIR) / "goldens", "poolspa", {0, 0, 0},
                 260, {-320, 200, 360}, {0, -20, 0});
}

}  // namespace
}  // namespace caldrix

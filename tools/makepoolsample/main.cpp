// Writes the pools sample of the data library (data/samples/bazen.oyp): pools made of the
// program's own objects as the pool tool makes them and saved with the program's own design
// writer. A pool with every solid edge kind (coping on two edges, a plain wall and a glass
// wall), a floor that slopes from the shallow to the deep end, and a raised spa standing in
// its corner that cuts the pool's water and wears the pool's tile inside it. The spa's edge
// over the pool is a stepped vanishing edge with water running over it, and a decking with
// coping round its outer edge surrounds both and is cut round them; beside them a spa of pool
// walls with its water area, and in the pool a seat and a flight of stairs.
// Usage: makepoolsample <output.oyp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../samplesession.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "pools/pool.h"
#include "pools/pooldecking.h"
#include "pools/poolseat.h"
#include "pools/poolstairs.h"
#include "pools/poolwall.h"
#include "pools/poolwater.h"
#include "scene/scene.h"

namespace caldrix {
namespace {

Pool* AddPool(ProgramSession& session, const std::vector<Point3>& points) {
  auto* pool = dynamic_cast<Pool*>(session.objects().CreateObject(Pool::TypeId));
  if (!pool) return nullptr;
  Pool::BuildPropTemplate();
  pool->InitFromPoints(points, std::vector<int32_t>(points.size(), CurvePoint::kCorner), {});
  session.scene().AddObject(pool);
  return pool;
}

bool AddDecking(ProgramSession& session, const std::vector<Point3>& points) {
  auto* decking =
      dynamic_cast<PoolDecking*>(session.objects().CreateObject(PoolDecking::TypeId));
  if (!decking) return false;
  PoolDecking::BuildPropTemplate();
  decking->InitFromTool(points, std::vector<int32_t>(points.size(), CurvePoint::kCorner),
                        GetPropTemplate(PoolDecking::TypeId));
  session.scene().AddObject(decking);
  return true;
}

bool BuildPools(ProgramSession& session) {
  // The pool: edges from each point in turn are coping, coping, plain wall and glass.
  Pool* pool = AddPool(session, {{30, 0, 30}, {230, 0, 30}, {230, 0, 150}, {30, 0, 150}});
  Pool* spa = AddPool(session, {{170, 0, 100}, {236, 0, 100}, {236, 0, 166}, {170, 0, 166}});
  if (!pool || !spa) return false;
  const float kinds[] = {1, 1, 0, 5};
  auto& points = pool->outline.curves[0]->points;
  for (size_t i = 0; i < points.size(); ++i) points[i].data[Pool::kEdgeKindSlot] = kinds[i];
  // Shallow at the left end, deep at the right.
  auto& depths = pool->depthShape.curves[0]->points;
  depths[0].data[Pool::kDepthSlot] = 36.0f;
  depths[1].data[Pool::kDepthSlot] = 72.0f;
  pool->waterEffect = 2;
  spa->height = 18.0f;
  spa->waterEffect = 5;
  spa->copingType = 1;
  // The spa's edge along the pool spills into it over two steps.
  // (The outline may have been turned round to wind as pools do: find the edge by its place.)
  auto& rim = spa->outline.curves[0]->points;
  for (size_t i = 0; i < rim.size(); ++i) {
    const Point3& a = rim[i].position;
    const Point3& b = rim[(i + 1) % rim.size()].position;
    if (a.z == 100.0f && b.z == 100.0f) rim[i].data[Pool::kEdgeKindSlot] = 2;
  }
  spa->negEdgeWater = 2;
  spa->numTiers = 2;
  if (!AddDecking(session, {{-42, 0, -42}, {302, 0, -42}, {302, 0, 238}, {-42, 0, 238}}))
    return false;
  pool->MarkDirty(Object::kDirtyFull);
  spa->MarkDirty(Object::kDirtyFull);
  return true;
}

// Beside the pool a raised spa of pool walls with its water area; in the pool a seat along
// its shallow end and a flight of three steps in its corner.
template <typename T>
T* AddPart(ProgramSession& session, const std::vector<Point3>& points) {
  auto* part = dynamic_cast<T*>(session.objects().CreateObject(T::TypeId));
  if (!part) return nullptr;
  T::BuildPropTemplate();
  part->InitFromPoints(points, std::vector<int32_t>(points.size(), CurvePoint::kCorner), {});
  session.scene().AddObject(part);
  return part;
}

bool BuildPoolParts(ProgramSession& session) {
  auto* wall = dynamic_cast<PoolWall*>(session.objects().CreateObject(PoolWall::TypeId));
  if (!wall) return false;
  PoolWall::BuildPropTemplate();
  const std::vector<Point3> ring = {{280, 0, 30}, {370, 0, 30}, {370, 0, 120}, {280, 0, 120}};
  wall->InitFromPoints(ring, std::vector<int32_t>(ring.size(), CurvePoint::kCorner), true, {});
  session.scene().AddObject(wall);
  auto* water =
      AddPart<PoolWater>(session, {{290, 0, 40}, {360, 0, 40}, {360, 0, 110}, {290, 0, 110}});
  auto* seat = AddPart<PoolSeat>(session, {{36, 0, 36}, {60, 0, 36}, {60, 0, 100}, {36, 0, 100}});
  auto* stairs =
      AddPart<PoolStairs>(session, {{36, 0, 110}, {90, 0, 110}, {90, 0, 144}, {36, 0, 144}});
  if (!water || !seat || !stairs) return false;
  water->elevation = 30.0f;
  water->waterEffect = 5;
  water->waterColor = 0xFFE0C080u;
  seat->depth = 18.0f;
  return true;
}

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) {
  using namespace caldrix;
  return RunSampleTool("makepoolsample", "the pools", argc, argv, [](ProgramSession& session) {
    return BuildPools(session) && BuildPoolParts(session);
  });
}

/*
 * Covers a pool with steam by laying a grid of probes over its box, dropping a vertical ray at
 * each one and starting an effect wherever the ray meets water. The points are shuffled before
 * use, so the effects are not created in grid order.
 */
#include "watersurfaces/spasteam.h"

#include <algorithm>
#include <utility>

#include "environment/effectlib.h"
#include "foundation/math/pickrecord.h"
#include "foundation/math/random.h"
#include "objects/effect.h"
#include "objects/object.h"
#include "objects/sceneservices.h"
#include "watersurfaces/waterpool.h"

namespace caldrix {

namespace {

constexpr float kProbeSpacing = 12.0f;
constexpr int kFewestProbes = 9;
constexpr int kMostProbes = 48;
constexpr float kProbeHeight = 7200.0f;
constexpr int32_t kSteamPickFlags = 0x80008;
constexpr int32_t kSteamPickMode = 5;
constexpr const char* kSpaSteam = "spa_steam";

int ProbeCount(float extent) {
  const float steps = extent / kProbeSpacing;
  // The cap is applied before the cast, so a huge extent cannot overflow int. An extent of 60
  // gives 5 steps, raised to 9; 240 gives 20; 1000 gives 48.
  const int count = steps > static_cast<float>(kMostProbes) ? kMostProbes : static_cast<int>(steps);
  return std::clamp(count, kFewestProbes, kMostProbes);
}

void MakeSteam(WaterPool& surface, Object* owner, const Point3& point) {
  Effect* effect = EffectLib::CreateEffect(kSpaSteam, point, {0.0f, 1.0f, 0.0f}, owner);
  if (!effect) return;
  GetSceneServices().AddEffect(*effect);
  // The surface keeps the effect's handle, not its pointer.
  surface.KeepSteam(effect->handle);
}

}  // namespace

std::vector<Point2> SpaSteamProbes(const Box3& box) {
  std::vector<Point2> probes;
  if (box.IsEmpty()) return probes;
  const float width = box.maxX - box.minX;
  const float depth = box.maxZ - box.minZ;
  const int columns = ProbeCount(width);
  const int rows = ProbeCount(depth);
  probes.reserve(static_cast<size_t>(columns * rows));
  // Probes start on the minimum edges and stop one step short of the maximum: a width of 240 gives
  // 20 columns, the last at 228.
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < columns; ++j)
      probes.push_back({box.minX + static_cast<float>(j) * (width / static_cast<float>(columns)),
                        box.minZ + static_cast<float>(i) * (depth / static_cast<float>(rows))});
  return probes;
}

std::vector<Point3> SpaSteamPoints(WaterPool& surface, Object* owner) {
  const Box3& box = surface.box();
  std::vector<Point3> points;
  for (const Point2& probe : SpaSteamProbes(box)) {
    PickRecord pick({probe.x, kProbeHeight, probe.y}, {probe.x, -kProbeHeight, probe.y},
                    kSteamPickFlags, nullptr, nullptr, nullptr, kSteamPickMode);
    // With an owner the ray is tested against the whole object, otherwise against this surface
    // alone.
    if (owner) {
      owner->Pick(pick);
    } else {
      surface.HitTest(pick, nullptr);
    }
    // A hit without hitExtra does not count as water.
    if (pick.hit && pick.hitExtra) points.push_back(pick.hitPoint);
  }
  // With no points the loop never runs, so RandomInt is not called with -1.
  for (size_t i = 0; i < points.size(); ++i)
    std::swap(points[i], points[static_cast<size_t>(RandomInt(static_cast<int>(points.size()) - 1))]);
  // A box that is not empty yields at least one point, its centre at the top height, even if every
  // probe missed.
  if (points.empty() && !box.IsEmpty())
    points.push_back({(box.minX + box.maxX) * 0.5f, box.maxY, (box.minZ + box.maxZ) * 0.5f});
  return points;
}

void AddSpaSteam(WaterPool& surface, Object* owner) {
  // One effect per point, so a large pool can start up to 48 x 48 = 2304.
  for (const Point3& point : SpaSteamPoints(surface, owner)) MakeSteam(surface, owner, point);
}

}  // namespace caldrix

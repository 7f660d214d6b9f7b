#include "watersurfaces/watersplash.h"

#include <algorithm>

#include "foundation/math/plane.h"
#include "foundation/math/pickrecord.h"
#include "foundation/math/triangles.h"
#include "foundation/polylines/polylineframes.h"
#include "foundation/polylines/resample.h"
#include "foundation/polylines/reversepoints.h"
#include "objects/object.h"
#include "objects/objecttable.h"
#include "objects/sceneservices.h"
#include "scene/scene.h"
#include "watersurfaces/water.h"
#include "watersurfaces/waterlist.h"
#include "watersurfaces/waterpool.h"

namespace caldrix {

namespace {

constexpr ObjectRef kNoHandle{-1, 0};
constexpr float kDegree = 3.14159265358979f / 180.0f;

// The splash ripple: full size, firing while its phase within each 0.2 s is at least 0.1 s.
constexpr int32_t kSplashRippleKind = 2;
constexpr float kSplashRippleSpan = 0.1f;
constexpr float kSplashRippleOffset = 0.1f;

// The shore probes: spacing along the outline, the most of them, the height of the ray.
constexpr float kEdgeStep = 1.5f;
constexpr int kEdgeMaxPoints = 10000;
constexpr float kEdgeRayTop = 3600.0f;
// Objects and the water of their water lists, not the ground.
constexpr int32_t kEdgeFilter = 0x80008;
constexpr int32_t kEdgePickKind = 5;

ObjectRef HandleOf(const Control* control) { return control ? control->handle : kNoHandle; }

// A spray emitter for `owner` at `point`, filed in the scene's effects; its handle, or none
// when the emitter could not be made.
ObjectRef MakeSpray(Object* owner, const Point3& point, const Water& surface) {
  ObjectTable* table = GetObjectTable();
  auto* emitter =
      dynamic_cast<ParticleEmitter*>(table ? table->CreateObject(ParticleEmitter::TypeId) : nullptr);
  if (!emitter) return kNoHandle;
  const auto* pool = dynamic_cast<const WaterPool*>(&surface);
  emitter->SetOwner(owner);
  ParticleOwner frame;
  if (owner) {
    frame.shown = !(owner->flags & Object::kHidden);
    frame.world = owner->GetXform();
  }
  emitter->Init(SplashSpraySettings(point, pool ? pool->serial() : 0), owner ? &frame : nullptr,
                0.0f);
  GetSceneServices().AddEffect(*emitter);
  return emitter->handle;
}

}  // namespace

WaterSplash::~WaterSplash() {
  ObjectTable* table = GetObjectTable();
  if (!table) return;
  if (emitter_.Index >= 0) {
    if (auto* emitter = dynamic_cast<ParticleEmitter*>(table->Resolve(emitter_, kEffectTypeId)))
      table->QueueDelete(emitter);
  }
  if (rippleId_ == 0 || hitObject_.Index < 0) return;
  auto* object = dynamic_cast<Object*>(table->Resolve(hitObject_, kObjectTypeId));
  WaterList* water = object ? object->GetWaterList() : nullptr;
  if (!water) return;
  // Ripple ids are unique: only the surface that holds this one reacts.
  for (size_t i = 0; i < water->Size(); ++i) water->At(i)->RemoveRipple(rippleId_);
}

void WaterSplash::SetLightColor(float r, float g, float b) {
  lightColour_[0] = r;
  lightColour_[1] = g;
  lightColour_[2] = b;
  ObjectTable* table = GetObjectTable();
  if (!table || emitter_.Index < 0) return;
  if (auto* emitter = dynamic_cast<ParticleEmitter*>(table->Resolve(emitter_, kEffectTypeId)))
    std::copy(lightColour_, lightColour_ + 3, emitter->lightTint);
}

ParticleSettings SplashSpraySettings(const Point3& point, int32_t serial) {
  ParticleSettings s;
  s.kind = ParticleKind::kFlatDecal;
  s.position = point;
  s.startDistance = 0.0f;
  s.coneAngle = 0.0f;
  s.minStartSpeed = 0.0f;
  s.maxStartSpeed = 0.0f;
  s.minStartSize = 1.0f;
  s.maxStartSize = 1.0f;
  s.minSizeRate = 12.0f;
  s.maxSizeRate = 16.0f;
  s.spin = 5.0f * kDegree;
  s.minLife = 2.0f;
  s.maxLife = 4.0f;
  s.particlesPerSecond = 2.0f;
  s.texAnimFps = 30.0f;
  s.maxParticles = 8;
  s.blendType = 1;
  s.alpha = 1.0f;
  s.decalValue = serial;
  return s;
}

void CreateSplash(WaterSplashList& list, Object* owner, const Point3& point, Object* hitObject,
                  Water* surface, bool withEmitter) {
  // Only still water takes spray and ripples; streams, sheets and jets run on.
  if (!surface || surface->GetKind() != kWaterPool) return;
  const ObjectRef emitter = withEmitter ? MakeSpray(owner, point, *surface) : kNoHandle;
  const uint32_t ripple = surface->AddRipple(owner, point, kSplashRippleKind, 0.0f,
                                             kSplashRippleSpan, kSplashRippleOffset, true);
  if (emitter.Index < 0 && ripple == 0) return;
  list.push_back(std::make_unique<WaterSplash>(HandleOf(hitObject), emitter, ripple));
}

void CreateSplashes(const SplashPointList& points, WaterSplashList& list, Object* owner,
                    bool withEmitter) {
  for (const SplashPoint& splash : points)
    CreateSplash(list, owner, splash.point, splash.hitObject, splash.surface, withEmitter);
}

std::vector<Point3> EdgeSplashProbes(const std::vector<Point3>& outline, bool closed) {
  std::vector<Point3> points;
  ResamplePolylineEven(outline, points, kEdgeStep, kEdgeMaxPoints, closed);
  if (points.size() < 2) return {};
  Plane plane;
  ComputePolygonPlane(plane, points.data(), static_cast<int>(points.size()));
  // Either winding probes the same side: the outline is turned to face up first.
  if (!(plane.b > 0.0f)) ReversePoints(points);
  std::vector<Point3> normals;
  ComputePolylineNormalsXZ(points, nullptr, normals, nullptr, true);
  std::vector<Point3> probes(points.size());
  for (size_t i = 0; i < points.size(); ++i)
    probes[i] = {points[i].x - normals[i].x, points[i].y, points[i].z - normals[i].z};
  return probes;
}

void FindEdgeSplashes(Object& region, const std::vector<Point3>& outline, bool closed,
                      Water* firstSurface, WaterSplashList& list, const WaterRayTest& rayTest) {
  if (!rayTest) return;
  SplashPointList found;
  for (const Point3& q : EdgeSplashProbes(outline, closed)) {
    PickRecord pick({q.x, kEdgeRayTop, q.z}, {q.x, -kEdgeRayTop, q.z}, kEdgeFilter, nullptr,
                    nullptr, &region, kEdgePickKind);
    rayTest(pick);
    if (!pick.hit || !pick.hitObject || pick.hitValue != kWaterHitValue || !pick.hitExtra)
      continue;
    AddSplashPoint(found, pick.hitPoint, &region, firstSurface);
  }
  // Where another object's water meets the edge, the region's own water ripples; no spray.
  for (const SplashPoint& splash : found)
    CreateSplash(list, &region, splash.point, &region, firstSurface, false);
}

void FindEdgeSplashes(Object& region, const std::vector<Point3>& outline, bool closed,
                      Water* firstSurface, WaterSplashList& list, const Scene& scene) {
  FindEdgeSplashes(region, outline, closed, firstSurface, list,
                   [&scene](PickRecord& pick) { scene.RayTest(pick); });
}

}  // namespace caldrix

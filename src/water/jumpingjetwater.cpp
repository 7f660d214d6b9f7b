/*
 * Traces the stream's path and moves water along it. BuildJet steps a point from the nozzle under
 * gravity until a ray between two steps hits something, makes the splash there, and has BuildTube
 * wrap the path in rings of vertices. The samples hold one water state for each arc point;
 * AdvanceWater shifts them with time and writes them into the rings' alpha. BuildJetMesh copies
 * the tube into an ordinary mesh.
 */
#include <algorithm>
#include <cmath>

#include "environment/effectlib.h"
#include "environment/particleemitter.h"
#include "foundation/math/pickrecord.h"
#include "foundation/math/random.h"
#include "materials/material.h"
#include "mesh/mesh.h"
#include "mesh/meshattributes.h"
#include "models/model.h"
#include "objects/effect.h"
#include "objects/objecttable.h"
#include "objects/sceneservices.h"
#include "scene/scene.h"
#include "water/jumpingjet.h"
#include "watersurfaces/ripplebelow.h"
#include "watersurfaces/waterjet.h"

namespace caldrix {

namespace {

constexpr int32_t kArcPickFilter = 0x90008;
constexpr int32_t kArcPickMode = 5;
constexpr float kArcTextureRepeat = 36.0f;
constexpr size_t kArcRing = 9;

}  // namespace

void JumpingJet::BuildTube(const std::vector<Point3>& points, float radius, float startV,
                           std::vector<WaterVertex>& vertices, std::vector<uint32_t>& indices) {
  vertices.clear();
  indices.clear();
  const size_t n = points.size();
  if (n < 2) return;
  const float seamU = radius * 2.0f * kPiF / kArcTextureRepeat;
  WaterVertex ring[kArcRing];
  for (size_t k = 0; k < 8; ++k) {
    const float a = static_cast<float>(k) * kPiF / 4.0f;
    ring[k] = {-std::sin(a),
               -std::cos(a),
               0.0f,
               0xFFFFFFFFu,
               0,
               1,
               0,
               static_cast<float>(k) * seamU / 8.0f,
               0.0f};
  }
  // The ninth vertex sits on the first but carries the full u, so the last strip doesn't run the
  // texture backwards to 0.
  ring[8] = ring[0];
  ring[8].u = seamU;
  vertices.reserve(n * kArcRing);
  float v = startV;
  for (size_t i = 0; i < n; ++i) {
    // The last point has no next one and takes the direction of the segment before it, which is
    // why two points are needed. Points that coincide get a fixed direction, so nothing is divided
    // by zero.
    Point3 t = i + 1 < n ? points[i + 1] - points[i] : points[i] - points[i - 1];
    const float along = std::sqrt(Dot(t, t));
    t = along < 1e-5f ? Point3{0, 0, 1} : t * (1.0f / along);
    Matrix frame;
    frame.SetFrame(points[i], points[i] + t, {0, 1, 0});
    Matrix m = Matrix::Identity;
    m.ScaleXYZ(radius, radius, 1.0f);
    m.Multiply(frame);
    for (const WaterVertex& r : ring) {
      Point3 p{r.x, r.y, r.z};
      m.TransformCoord(p, Point3{r.x, r.y, r.z});
      WaterVertex out = r;
      out.x = p.x;
      out.y = p.y;
      out.z = p.z;
      out.v = v;
      vertices.push_back(out);
    }
    v += along / kArcTextureRepeat;
  }
  for (size_t i = 0; i + 1 < n; ++i) {
    const auto b = static_cast<uint32_t>(kArcRing * i);
    // Two triangles join each side of ring i to the next ring. In the first segment, side 0 gives
    // 0, 9, 1 and 1, 9, 10.
    for (uint32_t k = 0; k < 8; ++k) {
      indices.insert(indices.end(), {b + k, b + 9 + k, b + k + 1});
      indices.insert(indices.end(), {b + k + 1, b + 9 + k, b + 10 + k});
    }
  }
  ComputeVertexNormals(reinterpret_cast<const Point3*>(&vertices[0].x),
                       reinterpret_cast<Point3*>(&vertices[0].nx), sizeof(WaterVertex),
                       static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

void JumpingJet::BuildJet() {
  water.SetOwner(handle);
  water.Clear();
  rebuildRequested = false;
  RemoveOwnEffects();
  splashEmitter = {-1, 0};
  if (!rayTest)
    if (auto* scene = dynamic_cast<Scene*>(&GetSceneServices()))
      rayTest = [scene](PickRecord& pick) { scene->RayTest(pick); };
  if (!model() || !model()->Root()) return;
  std::vector<EffectSetEntry> entries;
  EffectSet::Rebuild(*model(), entries);
  const EffectSetEntry* nozzle = nullptr;
  for (const EffectSetEntry& entry : entries)
    if (NameHasPrefix(entry.name, "jet")) {
      nozzle = &entry;
      break;
    }
  if (!nozzle) return;
  // With a unit direction, a flow rate of 50 gives a speed of 200, or 5 inches in the first step.
  // Gravity then takes 9.6 off the upward speed at each step.
  Point3 velocity = nozzle->direction * (4.0f * flowRate);
  Point3 current = nozzle->anchor;
  std::vector<Point3> points;
  int step = 0;
  for (;;) {
    if (step >= 1) {
      PickRecord pick(points.back(), current, kArcPickFilter, nullptr, nullptr, this, kArcPickMode);
      if (rayTest) rayTest(pick);
      if (pick.hit) {
        const int r1 = RandomDraw();
        const int r2 = RandomDraw();
        const int r3 = RandomDraw();
        const Point3 spray{static_cast<float>(r1) / 32767.0f * 4.0f - 2.0f,
                           static_cast<float>(r2) / 32767.0f + 1.0f,
                           static_cast<float>(r3) / 32767.0f * 4.0f - 2.0f};
        if (Effect* splash = EffectLib::CreateEffect(kSplashEffect, pick.hitPoint, spray, this)) {
          GetSceneServices().AddEffect(*splash);
          if (dynamic_cast<ParticleEmitter*>(splash)) splashEmitter = splash->handle;
        }
        points.push_back(pick.hitPoint);
        break;
      }
    }
    points.push_back(current);
    current = current + velocity * kTimeStep;
    velocity.y -= kGravity * kTimeStep;
    // An arc that meets nothing ends after 2400 points, which is 60 seconds of flight.
    if (++step > kMaxSteps - 1) break;
  }
  if (points.size() <= 2) return;
  // A hit found at step 40 gives 41 points and a travel time of 1 second.
  travelTime = static_cast<float>(step) * kTimeStep;
  pathPointCount = static_cast<int32_t>(points.size());
  // All samples start empty, so a new arc fills from the nozzle.
  samples.assign(points.size(), 0);
  arc = std::move(points);
  const float startV = IsInChange() ? 0.0f : RandomUnit();
  BuildTube(arc, kTubeRadius, startV, tube, tubeIndices);
  water.Add(std::make_unique<WaterJet>(tube.data(), static_cast<int32_t>(tube.size()),
                                       tubeIndices.data(),
                                       static_cast<int32_t>(tubeIndices.size())));
  water.AddBounds(renderBox);
  AdvanceWater(Now());
  BuildJetMesh();
}

bool JumpingJet::SplashAlive(bool emitting) {
  ObjectTable* table = GetObjectTable();
  Control* control = table ? table->Resolve(splashEmitter, kEffectTypeId) : nullptr;
  auto* emitter = dynamic_cast<ParticleEmitter*>(control);
  if (!emitter) return false;
  // Set on each call, also to false, so AdvanceWater has to ask here before it tests landing;
  // otherwise the splash would go on through the pause.
  emitter->emitting = emitting;
  return true;
}

void JumpingJet::AdvanceWater(float now) {
  if (tube.empty() || samples.empty()) return;
  const size_t count = samples.size();
  if (now - lastAdvanceTime >= kTimeStep) {
    // Only whole steps are taken and lastAdvanceTime moves by just those, so the rest carries
    // over: 0.06 s moves the water two points and leaves 0.01 s.
    const auto steps = static_cast<size_t>(std::floor((now - lastAdvanceTime) / kTimeStep));
    // A long pause moves the water at most the whole arc at once; the rest of the time is
    // taken up in the following frames.
    const size_t m = std::min(count - 1, steps);
    // The oldest samples drop out at the front and new ones go in at the back; with 5 samples and
    // 2 steps, the last two take the jet's present state.
    std::rotate(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(m), samples.end());
    std::fill(samples.end() - static_cast<std::ptrdiff_t>(m), samples.end(),
              jetOn ? uint8_t{0xFF} : uint8_t{0});
    lastAdvanceTime += static_cast<float>(m) * kTimeStep;
  }
  for (size_t i = 0; i < count && (i + 1) * kArcRing <= tube.size(); ++i) {
    // Ring 0 at the nozzle reads the newest sample and the last ring the oldest, so the water runs
    // outward one ring per step.
    const uint32_t alpha = static_cast<uint32_t>(samples[count - 1 - i]) << 24;
    for (size_t k = 0; k < kArcRing; ++k) {
      uint32_t& colour = tube[i * kArcRing + k].colour;
      colour = (colour & 0x00FFFFFFu) | alpha;
    }
  }
  const bool landing = (tube.back().colour >> 24) != 0;
  // Without a splash (no landing, or an effect that could not be made) no ripples either.
  if (!SplashAlive(landing) || !landing) return;
  if (now - lastRippleTime > 0.1f && rayTest) {
    const WaterVertex& end = tube.back();
    AddRippleBelow(rayTest, {end.x, end.y, end.z}, 0.1f, 0.1f);
    lastRippleTime = now;
  }
}

void JumpingJet::BuildJetMesh() {
  // The tube's colours aren't copied and the mesh is made once per arc, so outside the 3D views
  // the arc doesn't follow the pulse.
  std::vector<MeshVertex> vertices;
  vertices.reserve(tube.size());
  for (const WaterVertex& w : tube) {
    MeshVertex v;
    v.position = {w.x, w.y, w.z};
    v.normal = {w.nx, w.ny, w.nz};
    v.u = w.u;
    v.v = w.v;
    vertices.push_back(v);
  }
  std::vector<int32_t> indices(tubeIndices.begin(), tubeIndices.end());
  auto material =
      std::make_shared<Material>(Material::FromColor(Float4{1, 1, 1, 1}, nullptr, 5, -1, true));
  jetMesh = Mesh::Create(material, indices, vertices);
}

}  // namespace caldrix

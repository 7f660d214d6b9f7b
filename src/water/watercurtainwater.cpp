#include <algorithm>
#include <cmath>
#include <cstdint>

#include "foundation/log.h"
#include "foundation/math/angles.h"
#include "foundation/math/pickrecord.h"
#include "foundation/math/random.h"
#include "foundation/polylines/polylineframes.h"
#include "objects/sceneservices.h"
#include "platform/gpu.h"
#include "scene/scene.h"
#include "water/watercurtain.h"
#include "watersurfaces/water.h"
#include "watersurfaces/watersheet.h"

namespace caldrix {

namespace {

// What the falling water's path searches may hit: the ground, objects and water.
constexpr int32_t kCurtainPickFilter = 0x9000a;
constexpr int32_t kCurtainPickMode = 5;
constexpr float kCurtainPickBackOff = 0.1f;
// Texture runs along a rain stream per inch of path, and sheet units per inch.
constexpr float kCurtainRainTexturePerInch = 0.1875f;
constexpr float kCurtainSheetUnit = 36.0f;
constexpr uint32_t kCurtainNoWater = 0x00FFFFFFu;

Point3 CurtainUnit(const Point3& v, const Point3& fallback) {
  const float length = std::sqrt(Dot(v, v));
  return length < 1e-5f ? fallback : v * (1.0f / length);
}

WaterCurtainVertex CurtainVertex(const Point3& p, float present, const Point3& d, float path,
                                 float side, float v, float stream, float step) {
  return {{p.x, p.y, p.z}, present, {d.x, d.y, d.z}, path, side, v, stream, step};
}

}  // namespace

float WaterCurtain::ExitSpeed() const { return std::max(4.0f * flowRate, 1.0f); }

std::vector<Point3> WaterCurtain::ExitDirections() const {
  const float angle = dir * kPiF / 180.0f;
  // A single sample (a rain pipe shorter than the spacing) takes its frame from the path's
  // ends and leaves with the first of them.
  const std::vector<Point3> points =
      samples.size() >= 2 || pathPoints.size() < 2
          ? samples
          : std::vector<Point3>{pathPoints.front(), pathPoints.back()};
  if (points.size() < 2) return {};
  const std::vector<float> twists(points.size(), angle);
  std::vector<Point3> tangents;
  std::vector<Point3> sides;
  std::vector<Point3> ups;
  ComputePolylineFrames(points, nullptr, &twists, tangents, sides, ups, false);
  sides.resize(samples.size());
  return sides;
}

template <typename StepFn>
void WaterCurtain::TraceFall(Point3 position, Point3 velocity, StepFn&& step) {
  int countdown = 0;
  bool hit = false;
  for (int k = 0; k < kMaxSteps; ++k) {
    // The step moves with the vertical speed before this step's gravity.
    const Point3 next = position + velocity * kTimeStep;
    const Point3 moved = next - position;
    const float segment = std::sqrt(Dot(moved, moved));
    velocity.y = std::max(velocity.y - kGravityStep, kLowestSpeed);
    if (!hit) {
      const Point3 d = segment > 0.0f ? moved * (1.0f / segment) : moved;
      PickRecord pick(position - d * kCurtainPickBackOff, next, kCurtainPickFilter, nullptr,
                      nullptr, this, kCurtainPickMode);
      if (rayTest) rayTest(pick);
      if (pick.hit) {
        Water* surface = pick.hitValue == kWaterHitValue && pick.hitExtra
                             ? static_cast<Water*>(pick.hitExtra)
                             : nullptr;
        AddSplashPoint(hits, pick.hitPoint, pick.hitObject, surface);
        hit = true;
        countdown = kStepsAfterHit;
      }
    }
    const bool last = hit && --countdown == 0;
    step(next, velocity, segment, hit ? 0.0f : 1.0f, k);
    if (last) return;
    position = next;
  }
}

void WaterCurtain::BuildWater() {
  splashes.clear();
  hits.clear();
  rainGeometry.reset();
  sheet.reset();
  sheetGrid.clear();
  sheetSize = {};
  waterStale = false;
  if (!rayTest)
    if (auto* scene = dynamic_cast<Scene*>(&GetSceneServices()))
      rayTest = [scene](PickRecord& pick) { scene->RayTest(pick); };
  if (samples.empty()) return;
  std::vector<Point3> directions = ExitDirections();
  if (pattern == 0)
    BuildRainStreams(std::move(directions));
  else if (pattern == 1)
    BuildSheet(directions);
}

void WaterCurtain::BuildRainStreams(std::vector<Point3> directions) {
  if (directions.size() != samples.size()) return;
  for (Point3& d : directions) {
    const int r1 = RandomDraw();
    const int r2 = RandomDraw();
    Point3 turned;
    // Up to 2 degrees either way about both axes.
    const float heading = (static_cast<float>(r2) / 32767.0f * 4.0f - 2.0f) * kPiF / 180.0f;
    const float pitch = (static_cast<float>(r1) / 32767.0f * 4.0f - 2.0f) * kPiF / 180.0f;
    DeviateDirection(turned, d, heading, pitch);
    d = turned;
  }
  std::vector<WaterCurtainVertex> strip;
  std::vector<WaterCurtainVertex> stream;
  for (size_t i = 0; i < samples.size(); ++i) {
    float offset = static_cast<float>(RandomDraw()) / 32767.0f * 10.0f;
    const Point3 velocity = directions[i] * ExitSpeed();
    const auto n = static_cast<float>(i);
    stream.clear();
    stream.push_back(CurtainVertex(samples[i], 1, velocity, 0, 0, offset, n, 0));
    stream.push_back(CurtainVertex(samples[i], 1, velocity, 0, 1, offset, n, 0));
    float path = 0.0f;
    TraceFall(samples[i], velocity,
              [&](const Point3& at, const Point3& v, float segment, float present, int k) {
                path += segment;
                offset += segment * kCurtainRainTexturePerInch;
                const Point3 d = CurtainUnit(v, {0, -1, 0});
                const auto step = static_cast<float>(k);
                stream.push_back(CurtainVertex(at, present, d, path, 0, offset, n, step));
                stream.push_back(CurtainVertex(at, present, d, path, 1, offset, n, step));
              });
    // One strip draws every stream: degenerate triangles join each to the next.
    if (!strip.empty()) {
      strip.push_back(strip.back());
      strip.push_back(stream.front());
    }
    strip.insert(strip.end(), stream.begin(), stream.end());
  }
  for (const WaterCurtainVertex& v : strip)
    renderBox.AddPoint({v.position[0], v.position[1], v.position[2]});
  auto geometry = std::make_unique<WaterCurtainRenderGeom>();
  geometry->vertexCount = static_cast<int32_t>(strip.size());
  platform::gpu::Status status{};
  auto buffer = std::make_shared<platform::gpu::Buffer>(
      platform::gpu::CreateBuffer(strip.size() * sizeof(WaterCurtainVertex),
                                  platform::gpu::BufferUsage::kImmutable, strip.data(), &status));
  if (*buffer) {
    geometry->vertices = std::move(buffer);
  } else {
    // Said once: without a device every curtain's buffer fails alike. The curtain keeps its
    // streams and draws nothing of them.
    static bool told = false;
    if (!told)
      LogWarning("Water curtain: the vertex buffer of %zu vertices could not be created",
                 strip.size());
    told = true;
  }
  geometry->hostVertices = std::move(strip);
  rainGeometry = std::move(geometry);
  MakeSplashes();
}

void WaterCurtain::BuildSheet(const std::vector<Point3>& directions) {
  const size_t columns = directions.size();
  std::vector<std::vector<WaterVertex>> grid(columns);
  float along = 0.0f;
  size_t rows = 0;
  for (size_t i = 0; i < columns && i < samples.size(); ++i) {
    if (i > 0) {
      const Point3 d = samples[i] - samples[i - 1];
      along += std::sqrt(Dot(d, d));
    }
    const float u = along / kCurtainSheetUnit;
    float v = 0.0f;
    // Only the alpha says where water is: the sheet program tints by the colour too, so the
    // water is white (clear) where present and keeps its colour where it is not.
    uint32_t colour = 0xFFFFFFFFu;
    std::vector<WaterVertex>& column = grid[i];
    auto append = [&](const Point3& p) {
      column.push_back({p.x, p.y, p.z, colour, 0.0f, 1.0f, 0.0f, u, v});
    };
    append(samples[i]);
    TraceFall(samples[i], directions[i] * ExitSpeed(),
              [&](const Point3& at, const Point3&, float segment, float present, int k) {
                v += segment / kCurtainSheetUnit;
                if (present == 0.0f) colour = kCurtainNoWater;
                // The 512th vertex is the last the column holds.
                if (k + 1 < kMaxSteps) append(at);
              });
    rows = std::max(rows, column.size());
  }
  std::vector<WaterVertex> vertices(columns * rows);
  for (size_t i = 0; i < columns; ++i) {
    std::vector<WaterVertex>& column = grid[i];
    WaterVertex filler = column.empty() ? WaterVertex{} : column.back();
    filler.colour = kCurtainNoWater;
    column.resize(rows, filler);
    for (size_t j = 0; j < rows; ++j) {
      vertices[j * columns + i] = column[j];
      renderBox.AddPoint({column[j].x, column[j].y, column[j].z});
    }
  }
  sheetSize = {static_cast<int32_t>(columns), static_cast<int32_t>(rows)};
  sheetGrid = vertices;
  sheet = BuildWaterSheetGrid(vertices, sheetSize, 2, 0xFFFFFFFFu, false, nullptr, true);
  MakeSplashes();
}

void WaterCurtain::MakeSplashes() {
  // Only water splashes; the ground and solid objects take the water without a trace.
  for (const SplashPoint& hit : hits)
    if (hit.surface) CreateSplash(splashes, this, hit.point, hit.hitObject, hit.surface, true);
}

}  // namespace caldrix

#include "lights/pathlight.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "foundation/curves/figures.h"
#include "foundation/math/angles.h"
#include "foundation/math/matrix.h"
#include "foundation/math/pickrecord.h"
#include "foundation/polylines/polylineclean.h"
#include "foundation/polylines/polylinemeasure.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "lights/lightsettings.h"
#include "objects/object.h"
#include "objects/prop.h"
#include "objects/rowvalues.h"
#include "outline/shape.h"
#include "render/device/device.h"
#include "render/device/renderpass.h"
#include "render/pathtracer/scene/ptscene.h"
#include "render/shaders/lights/lightshaders.h"
#include "render/shaders/lines/lineshaders.h"
#include "render/shaders/shadertable.h"
#include "scene/groundheight.h"
#include "view/outlinedrawing.h"

namespace caldrix {

namespace {

constexpr int kPathLightStripShader = 38;
constexpr float kPathLightNoValue = 9999999.0f;
constexpr float kPathLightMaxHeight = 3600.0f;

bool FirstCurveClosed(const Shape& outline) {
  return !outline.curves.empty() && outline.curves[0]->closed;
}

float InnerRange(float startRange, float endRange) {
  return std::max(0.0f, std::min(startRange, endRange - 1.0f));
}

}  // namespace

std::string PathLightTrimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

std::string PathLightListCaption(uint32_t label, uint32_t items) {
  return GetResString(label) + "," + GetResString(items);
}

float PathLightTemplateFloat(const std::vector<Prop>& props, int32_t id, float fallback) {
  const Prop* row = FindRowOf(props, id);
  return row ? RowValueRaw(row->value) : fallback;
}

std::vector<Point3> LightCordProfile(float radius, int segments) {
  std::vector<Point3> ring;
  SweepPointAroundY({0, 0, 0}, ring, 0.0f, 2.0f * kPiF, radius, segments);
  if (!ring.empty()) ring.pop_back();
  Matrix turn = Matrix::Identity;
  turn.RotateX(-kPiF / 2);
  turn.TransformPoints(ring.data(), static_cast<int>(ring.size()));
  return ring;
}

void LimitLightOutline(Shape& outline) {
  outline.heightSlot = 0;
  outline.minHeight = -kPathLightMaxHeight;
  outline.maxHeight = kPathLightMaxHeight;
}

bool IsLightLitInCurrentPass(int32_t onTime) {
  const RenderPass* pass = CurrentPass();
  if (!pass) return false;
  const bool view3d = pass->kind == kPassPerspective || pass->kind == kPassDepthOnly;
  return view3d && IsLightOn(pass->timeOfDay, onTime);
}

float RaiseLightOutline(Shape& outline, float elevation, bool absolute) {
  if (outline.curves.empty()) return 0.0f;
  float base = 0.0f;
  if (!absolute) {
    outline.UpdatePolyline(5, 0.0f, 6.0f);
    float lowest = kPathLightNoValue;
    for (const Point3& p : outline.outline.points) lowest = std::min(lowest, GetGroundHeightAt(p));
    if (lowest < kPathLightNoValue) base = lowest;
  }
  outline.UpdatePolyline(5, base + elevation);
  return base;
}

LightPath MakeLightPath(const Shape& outline) {
  LightPath path;
  path.closed = FirstCurveClosed(outline);
  path.points = outline.outline.points;
  path.infos = outline.outline.vertexInfo;
  path.infos.resize(path.points.size());
  path.stops.resize(path.points.size());
  for (size_t i = 0; i < path.points.size(); ++i) path.stops[i] = path.infos[i].t == 0.0f ? 1 : 0;
  // Densely tessellated curves would otherwise multiply the segments.
  std::vector<int32_t> removed;
  SimplifyPolyline(path.points, path.closed, &removed, 0.1f, kPathLightNoValue, &path.stops);
  for (int32_t index : removed) {
    if (index < 0 || static_cast<size_t>(index) >= path.infos.size()) continue;
    path.infos.erase(path.infos.begin() + index);
    path.stops.erase(path.stops.begin() + index);
  }
  path.length = GetPolylineLength(path.points, path.closed);
  return path;
}

void CloseLightPath(LightPath& path) {
  if (!path.closed || path.points.empty()) return;
  path.points.push_back(path.points.front());
  path.infos.push_back(path.infos.front());
  path.stops.push_back(path.stops.front());
}

Box3 BuildPathLightEmitters(std::vector<LightSegmentGroup>& groups, const Shape& outline,
                            const LightPath& path, float startRange, float endRange,
                            float beamAngle, const Box3& bounds) {
  std::vector<float> angles(path.points.size(), -kPiF / 2.0f);
  if (!outline.curves.empty()) {
    const CurvePointList& points = outline.curves[0]->points;
    for (size_t i = 0; i < path.points.size() && i < path.infos.size(); ++i) {
      const int32_t source = path.infos[i].sourceId;
      const int32_t point = source < 0 ? -1 : (source & 0xFFFF);
      if (point >= 0 && static_cast<size_t>(point) < points.size())
        angles[i] = points[static_cast<size_t>(point)].data[3] * kPiF / 180.0f;
    }
  }
  Box3 box =
      BuildLightSegments(groups, path.points, angles, path.stops, InnerRange(startRange, endRange),
                         endRange, beamAngle * kPiF / 180.0f);
  if (!bounds.IsEmpty()) {
    box.AddPoint(bounds.Min());
    box.AddPoint(bounds.Max());
  }
  return box;
}

void QueuePathLightGroups(std::vector<LightSegmentGroup>& groups, const Box3& lightBox,
                          const Point3& colour) {
  RenderPass* pass = CurrentPass();
  if (!pass || groups.empty() || !pass->frustum.IntersectsBox(lightBox)) return;
  const bool outside = pass->frustum.BoxBeyondNear(lightBox);
  auto* shader =
      dynamic_cast<StripLightShaderBase*>(GetShader(kPathLightStripShader + (outside ? 0 : 1)));
  if (!shader) return;
  for (LightSegmentGroup& group : groups) {
    group.colour[0] = colour.x;
    group.colour[1] = colour.y;
    group.colour[2] = colour.z;
    shader->AddItem(group.Record());
  }
}

void QueuePathLightBeams(const std::vector<LightSegmentGroup>& groups, float startRange,
                         float endRange, float beamAngle, bool closed) {
  if (groups.empty()) return;
  std::vector<OutlineVertex> lines;
  BuildBeamOutlines(lines, beamAngle * kPiF / 180.0f, InnerRange(startRange, endRange), endRange,
                    groups, closed);
  QueueLineList(lines.data(), lines.size(), sizeof(OutlineVertex));
}

void AddPathLightsToScene(PtScene& scene, std::vector<LightSegmentGroup>& groups,
                          const Box3& lightBox, const Point3& colour) {
  for (LightSegmentGroup& group : groups) {
    group.colour[0] = colour.x;
    group.colour[1] = colour.y;
    group.colour[2] = colour.z;
    PtStripLightDesc desc;
    desc.box = lightBox;
    desc.colour = colour;
    desc.coneScale = group.coneScale;
    desc.coneBias = group.coneBias;
    desc.startMetres = group.startMetres;
    desc.feetPerMetre = group.feetPerMetre;
    desc.inverseReachSquared = group.invReachSq;
    desc.segments.reserve(group.segments.size());
    for (const StripLightSegment& s : group.segments) {
      PtStripSegment segment;
      segment.start = {s.values[0], s.values[1], s.values[2]};
      segment.length = s.values[3];
      segment.tangent = {s.values[4], s.values[5], s.values[6]};
      segment.axis = {s.values[8], s.values[9], s.values[10]};
      desc.segments.push_back(segment);
    }
    scene.AddLight(std::make_unique<PtStripLight>(std::move(desc)));
  }
}

void PickLightOutline(Object& owner, const Shape& outline, PickRecord& pick) {
  PickNearOutline(pick, owner, outline.outline);
  if (!FirstCurveClosed(outline) || !outline.outline.closed) return;
  const float dy = pick.end.y - pick.start.y;
  if (std::fabs(dy) < 1e-9f) return;
  const float t = -pick.start.y / dy;
  if (t < 0.0f || t > 1.0f) return;
  const Point3 at = pick.start + (pick.end - pick.start) * t;
  if (!IsPointInPolygonXZ(outline.outline, {at.x, at.z})) return;
  const Point3 d = at - pick.start;
  pick.AddHit(&owner, at, {0, 1, 0}, std::sqrt(Dot(d, d)), -1);
}

void MoveLightOutline(Object& owner, float& elevation, const Matrix& start,
                      const Point3& startPosition, const Point3& delta, bool vertical, bool snap) {
  if (vertical) {
    float height = std::clamp(startPosition.y + delta.y, -kPathLightMaxHeight, kPathLightMaxHeight);
    if (snap && std::fabs(height) < 6.0f) height = 0.0f;
    elevation = height;
    owner.SetXform(start);
    return;
  }
  Matrix m = start;
  m.Translate(delta);
  owner.SetXform(m);
}

}  // namespace caldrix

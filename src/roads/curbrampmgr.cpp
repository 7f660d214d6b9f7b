/*
 * Keeps the curb ramps of one host in place on the host's outline and derives their plan geometry.
 * GetOutline pairs the outline's vertices with their sources, and consecutive vertices from one
 * control point of the first curve form an edge. ProjectOntoEdge turns a free point into an edge
 * id and a fraction, and UpdateRampAnchor turns that pair back into a point after the host has
 * changed. BuildRampOutlines then works from the point, GetRampStarts from the pair; neither
 * corrects a stale anchor, so the anchor has to be updated first.
 */
#include "roads/curbrampmgr.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/curves/curve.h"
#include "foundation/curves/subobjectid.h"
#include "foundation/polylines/polylinemeasure.h"
#include "foundation/polylines/polylineoffset.h"
#include "foundation/surfaceheight.h"
#include "foundation/text/numbertext.h"
#include "objects/object.h"
#include "objects/objecttable.h"
#include "objects/sceneservices.h"
#include "outline/shape.h"
#include "persist/persiststream.h"
#include "roads/curbramp.h"

namespace caldrix {

namespace {

// Serves both as the "nothing found" distance and as the "no limit" argument. ProjectOntoEdge
// compares the limit with this exact value to decide whether a ramp may slide, so callers must
// pass it unchanged.
constexpr float kRampFar = 9999999.0f;
constexpr uint32_t kRampGroundMask = 0x10000u;

// The control point of the first curve from which an outline vertex stems, or -1.
int32_t RampSourcePoint(const PolylineVertexInfo& info) {
  if (info.sourceId < 0 || SubObjectId::CurveIndex(info.sourceId) != 0) return -1;
  return SubObjectId::PointIndex(info.sourceId);
}

CurbRamp* ResolveRamp(const ObjectRef& ref) {
  ObjectTable* table = GetObjectTable();
  if (!table || ref.Index < 0) return nullptr;
  return dynamic_cast<CurbRamp*>(table->Resolve(ref, CurbRamp::TypeId));
}

// Leaves out y, so that lengths agree with the XZ polyline measures and a slope does not stretch a
// ramp's width.
float RampGroundDistance(const Point3& a, const Point3& b) {
  return std::hypot(b.x - a.x, b.z - a.z);
}

float RampDistance3(const Point3& a, const Point3& b) {
  const Point3 d = b - a;
  return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

// The id of control point `k` of the shape's first curve, or -2 (no point has it).
int32_t RampPointId(const Shape& shape, int32_t k) {
  // The -2 differs from the -1 that ResetRampEdges stores, so a vertex without a control point
  // does not match an anchor waiting to be re-anchored.
  if (shape.curves.empty() || k < 0) return -2;
  const Curve& curve = *shape.curves[0];
  return static_cast<size_t>(k) < curve.points.size() ? curve.points[static_cast<size_t>(k)].id
                                                      : -2;
}

}  // namespace

void ReadEdgeAttachment(EdgeAttachment& attachment, PersistStream& stream) {
  // Clearing first gives every key that is missing or not finite its default.
  attachment.Clear();
  attachment.host = stream.ReadObjectRef();
  stream.ReadInt("ID", attachment.edgeId);
  float dist = 0.0f;
  if (stream.ReadFloat("Dist", dist) && std::isfinite(dist)) attachment.dist = dist;
  std::string text;
  if (stream.ReadText("Pos", text)) {
    float xyz[3] = {0.0f, 0.0f, 0.0f};
    size_t at = 0;
    for (float& value : xyz) {
      // A short text leaves the remaining coordinates at 0: after "12,3.5" the position is 7, past
      // the size of 6, so the loop stops and z stays 0.
      if (at > text.size()) break;
      const size_t comma = std::min(text.find(',', at), text.size());
      const double parsed = ParseCDouble(std::string_view(text).substr(at, comma - at));
      value = std::isfinite(parsed) ? static_cast<float>(parsed) : 0.0f;
      at = comma + 1;
    }
    attachment.pos = {xyz[0], xyz[1], xyz[2]};
  }
}

void WriteEdgeAttachment(const EdgeAttachment& attachment, PersistStream& stream) {
  stream.WriteObjectRef(attachment.host);
  stream.WriteInt("ID", attachment.edgeId);
  stream.WriteFloat("Dist", attachment.dist);
  stream.WriteText("Pos", FormatFloatShort(attachment.pos.x) + "," +
                              FormatFloatShort(attachment.pos.y) + "," +
                              FormatFloatShort(attachment.pos.z));
}

CurbRampMgrBase* GetRampManagerOf(Object* object) {
  // CurbRampHost does not derive from Object, so this casts sideways between two bases of the same
  // object. A null object gives null too.
  auto* host = dynamic_cast<CurbRampHost*>(object);
  return host ? &host->RampManager() : nullptr;
}

float RampGroundHeight(float x, float z) {
  float height = 0.0f;
  const SurfaceHeightSource* ground = GetSurfaceHeightSource();
  if (!ground || !ground->PickSurfaceHeight(x, z, kRampGroundMask, &height)) return 0.0f;
  return height;
}

// ---- Outline --------------------------------------------------------------------------------

bool CurbRampMgrBase::GetOutline(Shape*& shape, std::vector<Point3>& points,
                                 std::vector<PolylineVertexInfo>& sources) {
  shape = host ? host->GetShape() : nullptr;
  points.clear();
  sources.clear();
  if (!shape) return false;
  points = shape->outline.points;
  sources = shape->outline.vertexInfo;
  // Callers index the sources with vertex numbers, so both lists must have the same length even if
  // the shape holds fewer infos than points.
  sources.resize(points.size());
  return true;
}

bool CurbRampMgrBase::FirstCurveClosed(const Shape& shape) const {
  return !shape.curves.empty() && shape.curves[0]->closed;
}

// Appends to `out` without clearing it, and adds nothing when no vertex stems from the control
// point. Only the first unbroken run of such vertices is taken.
void CurbRampMgrBase::GetEdgePoints(int32_t controlPoint, std::vector<Point3>& out) {
  Shape* shape = nullptr;
  std::vector<Point3> points;
  std::vector<PolylineVertexInfo> sources;
  if (!GetOutline(shape, points, sources)) return;
  const int32_t n = static_cast<int32_t>(points.size());
  const bool closed = FirstCurveClosed(*shape);
  int32_t a = 0;
  while (a < n && RampSourcePoint(sources[static_cast<size_t>(a)]) != controlPoint) ++a;
  if (a >= n) return;
  int32_t b = a;
  while (b < n && RampSourcePoint(sources[static_cast<size_t>(b)]) == controlPoint) ++b;
  // The run reaches the end of the list: a closed outline goes on to vertex 0, an open one has no
  // next edge. With the sources 0,0,1,2,2 on a closed outline, edge 2 yields the vertices 3, 4 and
  // 0.
  if (b >= n) b = closed ? 0 : n;
  int32_t i = a;
  int32_t taken = 0;
  // The body runs before the test because a and b are both 0 when every vertex of a closed outline
  // stems from the same point; `taken` then ends the round after n vertices.
  do {
    out.push_back(points[static_cast<size_t>(i)]);
    ++taken;
    i = i + 1 < n ? i + 1 : (closed ? 0 : n);
  } while (i != b && i < n && taken < n);
  if (b < n) out.push_back(points[static_cast<size_t>(b)]);
}

float CurbRampMgrBase::ProjectOntoEdge(const Point3& position, float width,
                                       EdgeAttachment* attachment, SnapEngine* snap, Point3* point,
                                       float limit) {
  // The copy is needed: UpdateRampAnchor passes the `pos` of the very attachment that is cleared
  // below, which would otherwise reset the point to the origin before the search. A failed search
  // leaves the attachment cleared.
  const Point3 from = position;
  Shape* shape = nullptr;
  std::vector<Point3> points;
  std::vector<PolylineVertexInfo> sources;
  if (attachment) attachment->Clear();
  if (!GetOutline(shape, points, sources)) return kRampFar;
  const bool closed = FirstCurveClosed(*shape);
  Point3 cur = from;
  Point3 p;
  int segment = 0;
  bool clamped = false;
  // Runs at most twice. The first pass finds the point and may snap it; if the ramp would then
  // overhang an open outline, the second pass projects the shifted centre.
  for (int pass = 0;; ++pass) {
    float d = kRampFar;
    FindClosestPointOnPolyline(p, cur, points, closed, &d, &segment, nullptr, true);
    if (d >= kRampFar || d > limit) return kRampFar;
    if (snap && pass == 0 && host && GetSceneServices().GetSnapEnabled()) {
      const Point3 snapped = host->SnapPoint(p, snap);
      FindClosestPointOnPolyline(p, snapped, points, closed, nullptr, &segment, nullptr, true);
    }
    if (closed || limit != kRampFar || clamped) break;
    // An open outline searched without a limit keeps the whole ramp on it.
    const float length = GetPolylineLengthXZ(points.data(), static_cast<int>(points.size()), false);
    const float c = length * GetFractionAlongPolyline(p, points, false);
    // On a length of 300 with a width of 120, a point at 20 gives -40 to 80, which becomes 0 to
    // 120 with its centre at 60. A width of 400 ends up as 0 to 300 through the last test, so the
    // centre is 150.
    float start = c - width / 2.0f;
    float end = start + width;
    if (start >= 0.0f && end <= length) break;
    if (start < 0.0f) {
      start = 0.0f;
      end = width;
    }
    if (end > length) {
      start = length - width;
      end = length;
    }
    if (start < 0.0f) {
      start = 0.0f;
      end = length;
    }
    int cursor = 0;
    float cursorDistance = 0.0f;
    GetPolylinePointAtDistanceXZ(points, (start + end) / 2.0f, cur, cursor, cursorDistance, false);
    clamped = true;
  }
  // The found segment belongs to the edge of its start vertex. The fraction is taken along that
  // edge alone, not along the whole outline.
  const int32_t k = RampSourcePoint(sources[static_cast<size_t>(segment)]);
  std::vector<Point3> edge;
  GetEdgePoints(k, edge);
  const float f = GetFractionAlongPolyline(p, edge, false);
  if (attachment) {
    attachment->pos = p;
    attachment->dist = f;
    attachment->host = host ? host->handle : ObjectRef{};
    attachment->edgeId = RampPointId(*shape, k);
  }
  if (point) *point = p;
  // Measured from the position passed in, so it includes height, snapping and any slide along the
  // outline.
  return RampDistance3(from, p);
}

void CurbRampMgrBase::UpdateRampAnchor(EdgeAttachment& anchor, CurbRamp& ramp) {
  Shape* shape = nullptr;
  std::vector<Point3> points;
  std::vector<PolylineVertexInfo> sources;
  if (GetOutline(shape, points, sources)) {
    const int32_t n = static_cast<int32_t>(points.size());
    for (int32_t i = 0; i < n; ++i) {
      const int32_t k = RampSourcePoint(sources[static_cast<size_t>(i)]);
      // An edge id of -1 matches no control point id that RampPointId reports as missing, so the
      // search falls through to the projection below.
      if (k < 0 || k >= n || RampPointId(*shape, k) != anchor.edgeId) continue;
      std::vector<Point3> edge;
      GetEdgePoints(k, edge);
      const float length = GetPolylineLengthXZ(edge.data(), static_cast<int>(edge.size()), false);
      int cursor = 0;
      float cursorDistance = 0.0f;
      Point3 at;
      // The fraction keeps the ramp's relative place when the edge changes length: 0.25 lies at 50
      // on an edge of 200 and at 100 once it is 400 long.
      GetPolylinePointAtDistanceXZ(edge, anchor.dist * length, at, cursor, cursorDistance, false);
      // A point still on its place keeps its stored value, so that a design read and written
      // again keeps its keys.
      if (RampGroundDistance(at, anchor.pos) > 1e-3f) anchor.pos = at;
      return;
    }
  }
  // The edge is gone (or the ramp re-anchors): the point finds its place again.
  ProjectOntoEdge(anchor.pos, ramp.width, &anchor, nullptr, nullptr, kRampFar);
}

void CurbRampMgrBase::BuildRampOutlines(Polyline& outline, Polyline& edgeLine,
                                        const EdgeAttachment& anchor, float width) {
  Shape* shape = nullptr;
  std::vector<Point3> points;
  std::vector<PolylineVertexInfo> sources;
  outline.Clear();
  edgeLine.Clear();
  if (!GetOutline(shape, points, sources) || points.size() < 2) return;
  const bool closed = FirstCurveClosed(*shape);
  const int n = static_cast<int>(points.size());
  const float length = GetPolylineLengthXZ(points.data(), n, closed);
  const float h = GetFractionAlongPolyline(anchor.pos, points, closed);
  std::vector<Point3> stretch;
  // A ramp about as wide as the outline, or wider, takes all the vertices, so the walk below only
  // deals with openings shorter than the outline.
  if (width >= length - 0.01f) {
    stretch = points;
  } else {
    float s = length * h - width / 2.0f;
    float e = s + width;
    // On a closed outline of length 400, a ramp 120 wide centred at 20 starts at -40, which
    // becomes 360 to 480. The walk then passes over the start. On an open outline the opening is
    // shifted inwards at full width instead.
    if (s < 0.0f) {
      if (closed) {
        s += length;
        e = s + width;
      } else {
        s = 0.0f;
        e = width;
      }
    }
    if (!closed && e > length) {
      s = std::max(length - width, 0.0f);
      e = length;
    }
    // Walk the outline (round and on over its start when closed) from s to e.
    float t = 0.0f;
    float target = s;
    bool started = false;
    // A closed outline may need a second lap, because the end can lie beyond its length.
    const int segments = closed ? 2 * n + 1 : n - 1;
    for (int i = 0; i < segments; ++i) {
      const Point3& a = points[static_cast<size_t>(i % n)];
      const Point3& b = points[static_cast<size_t>((i + 1) % n)];
      const float segment = RampGroundDistance(a, b);
      // Keeps coinciding vertices from causing a division by zero.
      const float divisor = segment < 1e-5f ? 1.0f : segment;
      bool done = false;
      // A loop rather than a single test, because start and end can both fall in one segment: the
      // first hit switches the target to the end and tests the same segment again.
      while (target <= t + segment) {
        const float f = std::clamp((target - t) / divisor, 0.0f, 1.0f);
        stretch.push_back(a + (b - a) * f);
        if (started) {
          done = true;
          break;
        }
        started = true;
        target = e;
      }
      if (done) break;
      if (started) stretch.push_back(b);
      t += segment;
    }
  }
  if (stretch.empty()) return;
  // The sign picks the side of the outline on which the band lies.
  const float across = IsSideSwitched() ? -GetWidth() : GetWidth();
  PolylineOffset offset(32.0);
  offset.Compute(stretch, across, false);
  std::vector<Point3> far;
  offset.GetOffsetPoints(far);
  const float lift = GetHeight() + 1.0f - GetHeightOffset();
  // Heights are sampled at each point after offsetting, so both long sides follow the ground. With
  // a band height of 6, no height offset and ground at 2, y becomes 9.
  for (Point3& p : stretch) p.y = RampGroundHeight(p.x, p.z) + lift;
  for (Point3& p : far) p.y = RampGroundHeight(p.x, p.z) + lift;
  edgeLine.points = stretch;
  edgeLine.closed = false;
  outline.points = stretch;
  // The far side is appended backwards so that the ring does not cross itself: A, B, C are
  // followed by C', B', A'.
  outline.points.insert(outline.points.end(), far.rbegin(), far.rend());
  outline.closed = true;
}

// ---- The list ---------------------------------------------------------------------------------

bool CurbRampMgrBase::AddRamp(CurbRamp& ramp) {
  if (std::find(ramps.begin(), ramps.end(), ramp.handle) != ramps.end()) return false;
  ramps.push_back(ramp.handle);
  if (host && !host->IsInChange() && !ramp.IsInChange()) host->MarkDirty(Object::kDirtyFull);
  return true;
}

bool CurbRampMgrBase::RemoveRamp(CurbRamp& ramp) {
  const auto found = std::find(ramps.begin(), ramps.end(), ramp.handle);
  if (found == ramps.end()) return false;
  ramps.erase(found);
  // The entry is erased before the host is dirtied, so a rebuild no longer finds the ramp in the
  // list.
  if (host && !host->IsInChange() && !ramp.IsInChange()) host->MarkDirty(Object::kDirtyFull);
  return true;
}

void CurbRampMgrBase::ResetRampEdges() {
  std::erase_if(ramps, [](const ObjectRef& ref) { return ResolveRamp(ref) == nullptr; });
  // Only the edge id is dropped; the position stays, since UpdateRampAnchor projects from it.
  for (const ObjectRef& ref : ramps)
    if (CurbRamp* ramp = ResolveRamp(ref)) ramp->anchor.edgeId = -1;
}

void CurbRampMgrBase::CollectRamps(std::vector<Object*>& out, int32_t subIndex) {
  if (subIndex != -1) return;
  for (const ObjectRef& ref : ramps) {
    CurbRamp* ramp = ResolveRamp(ref);
    if (!ramp || !ramp->GetHost()) continue;
    // Checks against the caller's whole list, so one list can be gathered over several hosts
    // without duplicates.
    if (std::find(out.begin(), out.end(), ramp) == out.end()) out.push_back(ramp);
  }
}

void CurbRampMgrBase::MarkRampsDirty() {
  for (const ObjectRef& ref : ramps)
    if (CurbRamp* ramp = ResolveRamp(ref)) ramp->MarkDirty(CurbRamp::kDirtyFromHost);
}

void CurbRampMgrBase::GetRampStarts(std::vector<RampStart>& out) {
  std::vector<CurbRamp*> live;
  for (const ObjectRef& ref : ramps) {
    CurbRamp* ramp = ResolveRamp(ref);
    if (ramp && ramp->GetHost() && std::find(live.begin(), live.end(), ramp) == live.end())
      live.push_back(ramp);
  }
  if (live.empty()) return;
  Shape* shape = nullptr;
  std::vector<Point3> points;
  std::vector<PolylineVertexInfo> sources;
  if (!GetOutline(shape, points, sources) || points.empty()) return;
  const size_t n = points.size();
  // Ground length from the start to each vertex. The extra last entry is the full length,
  // including the closing segment of a closed outline, and lets an edge that runs to the end of
  // the list be measured like the others.
  std::vector<float> distance(n + 1, 0.0f);
  for (size_t i = 1; i < n; ++i)
    distance[i] = distance[i - 1] + RampGroundDistance(points[i - 1], points[i]);
  distance[n] = distance[n - 1] + (FirstCurveClosed(*shape)
                                       ? RampGroundDistance(points[n - 1], points[0])
                                       : 0.0f);
  const auto pointIdOf = [&](size_t i) {
    return RampPointId(*shape, RampSourcePoint(sources[i]));
  };
  for (CurbRamp* ramp : live) {
    size_t i = 0;
    while (i < n && pointIdOf(i) != ramp->anchor.edgeId) ++i;
    // A ramp whose edge is not on the outline, such as one still marked -1, yields no start.
    if (i >= n) continue;
    size_t j = i + 1;
    while (j < n && pointIdOf(j) == ramp->anchor.edgeId) ++j;
    // An edge from 100 to 300 with the fraction 0.25 puts the centre at 150; a width of 120 makes
    // the start 90. The result is neither clamped nor wrapped.
    out.push_back({ramp, (distance[j] - distance[i]) * ramp->anchor.dist + distance[i] -
                             ramp->width / 2.0f});
  }
}

void CurbRampMgrBase::CopyRampsTo(Object* otherHost, std::vector<CurbRamp*>& out) {
  CurbRampMgrBase* target = GetRampManagerOf(otherHost);
  if (!target) return;
  for (const ObjectRef& ref : ramps) {
    CurbRamp* ramp = ResolveRamp(ref);
    if (!ramp) continue;
    EdgeAttachment where;
    // With a finite limit the point does not slide along an open outline, so a copy keeps its
    // place even where it overhangs the end.
    if (target->ProjectOntoEdge(ramp->anchor.pos, ramp->width, &where, nullptr, nullptr, 0.5f) >=
        kRampFar)
      continue;
    CurbRamp* copy = NewObjectOf<CurbRamp>();
    if (!copy) continue;
    copy->width = ramp->width;
    copy->placement = ramp->placement;
    copy->outline.Assign(ramp->outline);
    copy->edgeLine.Assign(ramp->edgeLine);
    copy->bounds = ramp->bounds;
    // Attached with the edge and fraction found on the other host, because the source ramp's edge
    // id refers to this host's control points.
    copy->Attach(where);
    out.push_back(copy);
  }
}

}  // namespace caldrix

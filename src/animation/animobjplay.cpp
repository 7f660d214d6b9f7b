// The animated object's playing: attaching and releasing the carried objects, sampling the
// path and the placement of each frame.
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "animation/animobj.h"
#include "animation/animservices.h"
#include "foundation/curves/curve.h"
#include "foundation/curves/subobjectid.h"
#include "foundation/math/angles.h"
#include "foundation/polylines/polylineframes.h"
#include "foundation/polylines/polylinemeasure.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/objecttable.h"
#include "objects/sceneservices.h"
#include "panels/panelhost.h"
#include "render/device/device.h"
#include "scene/scene.h"
#include "scene/sceneobjectlist.h"
#include "scene/spatialgrid.h"

namespace caldrix {

namespace {

constexpr int kPathSteps = 64;
constexpr float kSampleStep = 1.0f / AnimObj::kSampleRate;
// Longest motion sampled: a path this long in time is cut (about an hour at 30 samples).
constexpr size_t kMostSamples = 108000;

// Which animated object carries each attached object.
std::map<ObjectRef, AnimObj*>& Carriers() {
  // Entries hold plain pointers, so an AnimObj must release its objects before it goes away. The
  // handle is the key, which gives an object one carrier at a time.
  static std::map<ObjectRef, AnimObj*> carriers;
  return carriers;
}

Scene* AnimObjScene() {
  PanelHost* host = GetPanelHost();
  return host ? host->GetScene() : nullptr;
}

Object* LiveObject(const ObjectRef& ref) {
  // The handle is resolved afresh on each use, so callers must expect null and skip that object.
  ObjectTable* table = GetObjectTable();
  Object* object = table ? table->ResolveObject(ref) : nullptr;
  return object && object->IsObject() ? object : nullptr;
}

bool BoxesOverlap(const Box3& a, const Box3& b) {
  // Boxes that merely touch count as overlapping, because the comparisons include equality.
  return a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY &&
         a.minZ <= b.maxZ && b.minZ <= a.maxZ;
}

Point3 Lerp(const Point3& a, const Point3& b, float f) { return a + (b - a) * f; }

Point3 Normalized(Point3 p) {
  p.Normalize();
  return p;
}

// The motion along the path, one fixed time step at a time.
struct PathSegment {
  std::vector<Point3> positions;
  std::vector<Point3> tangents;
  std::vector<Point3> ups;
  float length = 1.0f;
};

// Walks the segments and appends one position, direction and up vector per Step. `distance` is the
// inches run within segment `current`, `elapsed` the total seconds and `segmentStart` the time
// that segment was entered. `cursor` indexes the vertices of the current segment only, so it must
// return to 0 whenever the segment changes.
struct PathSampler {
  std::vector<CurvePoint> points;
  std::vector<PathSegment> segments;
  bool closed = false;
  bool loop = false;
  int current = 0;
  float segmentStart = 0.0f;
  float speed = 0.0f;
  float distance = 0.0f;
  int cursor = 0;
  float cursorDistance = 0.0f;
  Point3 direction{0, 0, 1};
  Point3 up{0, 1, 0};
  float elapsed = 0.0f;
  std::vector<Point3> outPositions;
  std::vector<Point3> outDirections;
  std::vector<Point3> outUps;

  float Data(int point, int slot) const {
    return points[static_cast<size_t>(point)].data[slot];
  }
  // One sample; false when the path has been run once.
  bool Step();
};

bool PathSampler::Step() {
  const int count = static_cast<int>(segments.size());
  const bool first = elapsed == 0.0f;
  const int i = current;
  int next = i + 1;
  if (next >= count) next = 0;
  const int lastPoint = static_cast<int>(points.size()) - 1;
  // The point at the end of the segment, whose hold and deceleration decide how it is approached.
  // An open path ends at its last point instead of wrapping to point 0.
  const int e = (next == 0 && !closed) ? lastPoint : std::min(next, lastPoint);
  const int s = std::min(i, lastPoint);
  // Point speeds are per foot and become inches here: a value of 6 gives 72 inches a second, or
  // 2.4 inches per sample. The floor of 1 keeps a zero speed from stalling the sampling loop.
  const float g = std::max(12.0f * Data(s, AnimObj::kSpeedSlot), 1.0f);
  bool accelerate = Data(s, AnimObj::kAccelerateSlot) > 0.00001f;
  // A closed loop without a hold at its first point runs through the seam at full speed instead of
  // starting up again on each round.
  if (i == 0 && closed && loop && Data(s, AnimObj::kHoldSlot) < 0.00001f) accelerate = false;
  bool takeAsIs = first;
  const float hold = Data(s, AnimObj::kHoldSlot);
  // While the hold lasts, `distance` stays put and the same position is sampled again. A hold of 2
  // seconds adds about 60 samples.
  if (hold > 0.0f && elapsed - segmentStart < hold) {
    speed = 0.0f;
    cursor = 0;
    cursorDistance = 0.0f;
    takeAsIs = true;
  } else {
    // Smooth starts close a thirtieth of the gap to the target speed per sample: from rest towards
    // 72 the speed goes 2.4, then 4.72, and so on.
    speed = accelerate ? speed + (g - speed) * kSampleStep : g;
    const PathSegment& segment = segments[static_cast<size_t>(i)];
    // Slowing down applies only where the motion really stops, at a held point or at the end of an
    // open path. The limit is twice the remaining distance, so 18 inches before the end it is 36
    // inches a second. The floor of 5% of the target speed lets the end be reached.
    if (Data(e, AnimObj::kDecelerateSlot) > 0.00001f &&
        (Data(e, AnimObj::kHoldSlot) > 0.0f || (next == 0 && !closed))) {
      speed = std::min(speed, std::max(2.0f * (segment.length - distance), 0.05f * g));
    }
    speed = std::max(speed, 1.0f);
    distance += speed * kSampleStep;
    if (distance >= segment.length) {
      segmentStart = elapsed;
      current = next;
      // The overshoot is carried into the next segment, which keeps the speed even across the
      // point.
      distance -= segment.length;
      cursor = 0;
      cursorDistance = 0.0f;
    }
  }
  // Back at segment 0 after the last one, the path has been run once and no sample is added. A
  // lone segment would also meet this test on the very first step, which is why BuildPath gives a
  // two-point open path a second segment.
  if (current == 0 && next == 0) return false;
  const PathSegment& segment = segments[static_cast<size_t>(current)];
  Point3 position;
  GetPolylinePointAtDistance(segment.positions, distance, position, cursor, cursorDistance, false);
  const size_t vertex = std::min(static_cast<size_t>(std::max(cursor, 0)), segment.tangents.size() - 1);
  const Point3 tangent = segment.tangents[vertex];
  const Point3 targetUp = segment.ups[vertex];
  // The first sample and held samples take the path's frame directly. Moving samples turn a
  // quarter of the way towards it each time, which rounds off sharp corners.
  if (takeAsIs) {
    direction = tangent;
    up = targetUp;
  } else {
    direction = Normalized(direction + (tangent - direction) * 0.25f);
    up = Normalized(up + (targetUp - up) * 0.25f);
  }
  MakeOrthogonalUp(direction, up);
  outPositions.push_back(position);
  outDirections.push_back(direction);
  outUps.push_back(up);
  elapsed += kSampleStep;
  return outPositions.size() < kMostSamples;
}

void AppendVertex(PathSegment& segment, const std::vector<Point3>& positions,
                  const std::vector<Point3>& tangents, const std::vector<Point3>& ups, size_t k) {
  segment.positions.push_back(positions[k]);
  segment.tangents.push_back(tangents[k]);
  segment.ups.push_back(ups[k]);
}

}  // namespace

AnimObj* AnimObj::CarrierOf(const Object& object) {
  const auto found = Carriers().find(object.handle);
  return found == Carriers().end() ? nullptr : found->second;
}

// ---- Attaching -----------------------------------------------------------------------------

bool AnimObj::Start(Scene& scene) {
  if (playing) return true;
  std::vector<Object*> taken;
  {
    ObjectListBatch batch(scene.Objects());
    // Candidates are only collected here. No member or carrier entry changes until the loop is
    // through, so the early return for a grouped object leaves nothing half attached.
    for (Object* object : scene.Objects().UpdateOrder()) {
      if (object == this || !(object->flags & kCapAnimation) || (object->flags & kHidden))
        continue;
      if (!(object->advFlags & kAdvAnimation) || CarrierOf(*object)) continue;
      if (!BoxesOverlap(object->GetBox3(), objectBox)) continue;
      // An object of a group moves with its group: the box cannot take it alone.
      if (object->group.Index != -1) return false;
      if (std::find(taken.begin(), taken.end(), object) == taken.end()) taken.push_back(object);
    }
  }
  playTime = 0.0f;
  spin = {0, 0, 0};
  playing = true;
  finished = false;
  motion = Matrix::Identity;
  attached.clear();
  savedStates.assign(taken.size(), Matrix{});
  // `attached` and `savedStates` run in parallel: entry j of one belongs to entry j of the other.
  // The saved matrix is the object's placement before any motion, and both the frames and Stop
  // work from it.
  for (size_t j = 0; j < taken.size(); ++j) {
    attached.push_back(taken[j]->handle);
    taken[j]->GetModelMatrix(savedStates[j]);
    Carriers()[taken[j]->handle] = this;
  }
  BuildPath();
  return true;
}

void AnimObj::ReleaseAttached() {
  for (const ObjectRef& ref : attached) {
    const auto found = Carriers().find(ref);
    // Only entries that still name this object as the carrier are erased.
    if (found != Carriers().end() && found->second == this) Carriers().erase(found);
  }
  attached.clear();
  savedStates.clear();
}

void AnimObj::Stop() {
  if (!playing) return;
  playing = finished = false;
  spin = {0, 0, 0};
  motion = Matrix::Identity;
  // The saved matrix with an identity motion restores the placement. This must come before
  // ReleaseAttached, which empties both lists.
  for (size_t j = 0; j < attached.size(); ++j) {
    Object* object = LiveObject(attached[j]);
    if (!object) continue;
    object->SetModelMatrix(savedStates[j], Matrix::Identity);
    object->MarkDirty(kDirtyFull);
  }
  ReleaseAttached();
  MarkDirty(kDirtyFull);
}

void AnimObj::CheckPlay() {
  Scene* scene = AnimObjScene();
  if (!GetSceneServices().IsWalkthrough()) {
    if (scene && IsSelected() && preview) {
      std::vector<Object*> selection;
      scene->GetSelectedObjects(selection, false);
      if (selection.size() == 1) {
        if (!playing) Start(*scene);
        return;
      }
    }
    Stop();
    return;
  }
  if (!playing && startTime != kNotScheduled && AnimationClock() >= startTime && scene) {
    // The schedule is cleared only when the start succeeds, so a refused start is tried again on
    // the next frame. Once cleared, the object does not start a second time in the same
    // walkthrough.
    if (Start(*scene)) startTime = kNotScheduled;
  }
}

void AnimObj::OnRemovedFromScene() {
  Stop();
  Object::OnRemovedFromScene();
}

void AnimObj::OnWalkthroughStart() {
  // Ending a running preview first puts its objects back, so the walkthrough begins from their
  // real places. With the clock at 100 and a delay of 5, playing is due at 105.
  Stop();
  startTime = AnimationClock() + startDelay;
}

void AnimObj::OnWalkthroughStop() {
  Stop();
  startTime = kNotScheduled;
}

// ---- The path ------------------------------------------------------------------------------

void AnimObj::BuildPath() {
  samplePositions.clear();
  sampleDirections.clear();
  sampleUps.clear();
  framePositions.clear();
  frameDirections.clear();
  frameUps.clear();
  sampleCount = 0;
  if (!path.curves.empty() && path.curves[0]->points.size() >= 2) {
    // The copy is transformed, so the samples share the space of `path.matrix` while the stored
    // curve stays as it was.
    Curve curve = *path.curves[0];
    curve.Transform(path.matrix);
    std::vector<Point3> positions;
    curve.Tessellate(positions, false, nullptr, Curve::kNoValue, 0, kPathSteps);
    std::vector<Point3> tangents;
    std::vector<Point3> sides;
    std::vector<Point3> ups;
    ComputePolylineFrames(positions, nullptr, nullptr, tangents, sides, ups, curve.closed);
    PathSampler sampler;
    sampler.points.assign(curve.points.begin(), curve.points.end());
    sampler.closed = curve.closed;
    sampler.loop = loop;
    const int controls = static_cast<int>(curve.points.size());
    const int count = curve.closed ? controls : controls - 1;
    const size_t total = positions.size();
    for (int i = 0; i < count && total > 0; ++i) {
      PathSegment segment;
      // Each stretch between two control points is taken as 64 vertices, so stretch 2 starts at
      // vertex 128. The limits keep the indices valid if the tessellation gives fewer.
      const size_t begin = std::min(static_cast<size_t>(i) * kPathSteps, total - 1);
      const size_t end = std::min(begin + kPathSteps, total);
      for (size_t k = begin; k < end; ++k) AppendVertex(segment, positions, tangents, ups, k);
      // The first vertex of the following stretch is added to close the gap between the two; the
      // last stretch of a closed curve gets vertex 0.
      if (curve.closed || i + 1 < count) {
        const size_t after = (static_cast<size_t>((i + 1) % count) * kPathSteps) % total;
        AppendVertex(segment, positions, tangents, ups, after);
      }
      // A minimum length of 1 inch keeps coinciding points from giving a segment without length.
      segment.length = std::max(GetPolylineLength(segment.positions, false), 1.0f);
      sampler.segments.push_back(std::move(segment));
    }
    const bool lastHolds = sampler.points.back().data[kHoldSlot] > 0.0f;
    // The last point of an open path starts no stretch, so its hold would never be read. This
    // short tail over the final two vertices gives it a segment, and gives a two-point path the
    // second segment that Step needs.
    if (!curve.closed && total >= 2 && (count == 1 || lastHolds)) {
      PathSegment tail;
      AppendVertex(tail, positions, tangents, ups, total - 2);
      AppendVertex(tail, positions, tangents, ups, total - 1);
      tail.length = std::max(GetPolylineLength(tail.positions, false), 1.0f);
      sampler.segments.push_back(std::move(tail));
    }
    if (!sampler.segments.empty()) {
      while (sampler.Step()) {
      }
    }
    samplePositions = std::move(sampler.outPositions);
    sampleDirections = std::move(sampler.outDirections);
    sampleUps = std::move(sampler.outUps);
    sampleCount = static_cast<int32_t>(samplePositions.size());
    // Point frames are the segment starts, plus the far end of an open path, so a control point's
    // index finds its frame. Three open points without a tail give two segments and three frames.
    for (const PathSegment& segment : sampler.segments) {
      framePositions.push_back(segment.positions.front());
      frameDirections.push_back(segment.tangents.front());
      frameUps.push_back(segment.ups.front());
    }
    if (!curve.closed && !sampler.segments.empty()) {
      const PathSegment& last = sampler.segments.back();
      framePositions.push_back(last.positions.back());
      frameDirections.push_back(last.tangents.back());
      frameUps.push_back(last.ups.back());
    }
  }
  ResetOrientation();
  selectedPoint = std::min(selectedPoint, static_cast<int32_t>(framePositions.size()) - 1);
}

void AnimObj::ResetOrientation() {
  // ApplyPlacement blends from the current direction and up, so these are set to the first sample;
  // otherwise a new run would begin by swinging round from the old heading.
  if (sampleCount > 0) {
    currentDirection = sampleDirections.front();
    currentUp = sampleUps.front();
  }
  spin = {0, 0, 0};
  if (follow == kFollowPosition) {
    currentDirection = {0, 0, 1};
    currentUp = {0, 1, 0};
  } else if (follow == kFollowDirection) {
    currentDirection.y = 0.0f;
    currentDirection.Normalize();
    currentUp = {0, 1, 0};
  }
}

int32_t AnimObj::GetSelectedPathPoint() {
  if (!usePath || playing || preview || !IsSelected() || !GetSceneServices().GetSubObjectMode())
    return -1;
  int32_t found = -1;
  for (const int32_t id : path.selection) {
    const uint32_t bits = static_cast<uint32_t>(id);
    if (((bits >> SubObjectId::kCurveShift) & SubObjectId::kCurveMask) != 0 ||
        ((bits >> SubObjectId::kShapeShift) & SubObjectId::kShapeMask) != 0 ||
        ((bits >> SubObjectId::kPartShift) & SubObjectId::kPartMask) != SubObjectId::kPartPoint)
      continue;
    // A second selected point makes the choice ambiguous and gives -1.
    if (found != -1) return -1;
    found = static_cast<int32_t>(bits & SubObjectId::kPointMask);
  }
  // With no frames built the limit is -1, which also means no point.
  return std::min(found, static_cast<int32_t>(framePositions.size()) - 1);
}

// ---- The placement -------------------------------------------------------------------------

void AnimObj::ApplyPlacement(Matrix& m, const Point3& position, const Point3& direction,
                             const Point3& up, float blend) {
  Point3 targetDirection = direction;
  Point3 targetUp = up;
  if (follow == kFollowPosition) {
    targetDirection = {0, 0, 1};
    targetUp = {0, 1, 0};
  } else if (follow == kFollowDirection) {
    targetDirection.y = 0.0f;
    targetDirection.Normalize();
    targetUp = {0, 1, 0};
  }
  // A heading flattened to nothing, as on a vertical stretch, cannot define a turn. The object
  // then keeps its last direction and is only moved.
  if (Dot(targetUp, targetUp) > 0.5f && Dot(targetDirection, targetDirection) > 0.5f) {
    currentDirection = Normalized(currentDirection + (targetDirection - currentDirection) * blend);
    currentUp = Normalized(currentUp + (targetUp - currentUp) * blend);
    MakeOrthogonalUp(currentDirection, currentUp);
    const Point3& d = currentDirection;
    const Point3& u = currentUp;
    // Side is up cross direction, and the three vectors become the rows of the rotation. Up (0, 1,
    // 0) with direction (0, 0, 1) gives side (1, 0, 0), which is no turn at all: +z is the neutral
    // heading.
    Point3 side{u.y * d.z - u.z * d.y, d.x * u.z - d.z * u.x, d.y * u.x - d.x * u.y};
    if (side.Normalize() > 0.0f) {
      Matrix r;
      r.m[0][0] = side.x, r.m[0][1] = side.y, r.m[0][2] = side.z;
      r.m[1][0] = u.x, r.m[1][1] = u.y, r.m[1][2] = u.z;
      r.m[2][0] = d.x, r.m[2][1] = d.y, r.m[2][2] = d.z;
      m.Multiply(r);
    }
  }
  // The move comes after the turn, because the turn is about the zero point to which
  // UpdateTransform has brought the object.
  m.Translate(position);
}

void AnimObj::ApplyPathAtTime(Matrix& m) {
  const int32_t n = sampleCount;
  const float step = AnimationStep();
  // A walkthrough without looping stays on the last sample; in all other cases the motion begins
  // again.
  const bool rests = GetSceneServices().IsWalkthrough() && !loop;
  float t = playTime;
  int32_t k = static_cast<int32_t>(std::floor(kSampleRate * t));
  if (k >= n) {
    finished = true;
    k = n - 1;
    if (!rests) {
      // A closed loop keeps the time beyond the end: with 90 samples, 3.02 seconds becomes 0.02.
      // Other paths jump back to the start, so their orientation is reset as well.
      if (loop && IsClosedPath()) {
        t -= static_cast<float>(n) / kSampleRate;
        k = std::clamp(static_cast<int32_t>(std::floor(kSampleRate * t)), 0, n - 1);
      } else {
        t = 0.0f;
        ResetOrientation();
        k = 0;
      }
      playTime = t;
    }
  }
  k = std::max(k, 0);
  int32_t j = k + 1;
  // The last sample of a closed loop blends into the first; elsewhere it blends with itself and
  // stands still.
  if (k >= n - 1) j = (IsClosedPath() && loop) ? 0 : k;
  // At 0.55 seconds the sample position is 16.5, so samples 16 and 17 are mixed half and half.
  const float f = std::clamp(kSampleRate * t - static_cast<float>(k), 0.0f, 1.0f);
  const size_t a = static_cast<size_t>(k);
  const size_t b = static_cast<size_t>(j);
  const Point3 position = Lerp(samplePositions[a], samplePositions[b], f);
  const Point3 direction = Normalized(Lerp(sampleDirections[a], sampleDirections[b], f));
  Point3 up = Normalized(Lerp(sampleUps[a], sampleUps[b], f));
  MakeOrthogonalUp(direction, up);
  // The turning rate follows the frame time: a frame of 0.02 seconds covers a fifth of the
  // remaining turn, one of 0.1 seconds or more all of it.
  ApplyPlacement(m, position, direction, up, std::clamp(10.0f * step, 0.0f, 1.0f));
  if (!(finished && rests)) playTime += step;
}

void AnimObj::UpdateTransform() {
  Matrix m;
  // The matrix is built in order: origin to zero, spin, turn, then the move to the final place.
  // Changing the order would make the box swing around a distant point.
  m.Translate(-origin);
  if (playing) {
    const float step = AnimationStep();
    spin.x = WrapAnglePi(spin.x + rotateSpeed.x * kPiF / 180.0f * step);
    spin.y = WrapAnglePi(spin.y + rotateSpeed.y * kPiF / 180.0f * step);
    spin.z = WrapAnglePi(spin.z + rotateSpeed.z * kPiF / 180.0f * step);
    // The origin lies at the foot of the box, so it is lowered by half its height to spin about
    // its centre and raised again afterwards.
    m.TranslateXYZ(0.0f, -size.y / 2, 0.0f);
    m.RotateZ(spin.z);
    m.RotateX(-spin.x);
    m.RotateY(-spin.y);
    m.TranslateXYZ(0.0f, size.y / 2, 0.0f);
  }
  if (usePath && playing && sampleCount > 1) {
    ApplyPathAtTime(m);
  } else {
    if (sampleCount == 0) BuildPath();
    selectedPoint = GetSelectedPathPoint();
    // Point 0 needs no path frame: like no selection, it leaves the box at its origin.
    if (selectedPoint >= 1) {
      const size_t p = static_cast<size_t>(selectedPoint);
      ApplyPlacement(m, framePositions[p], frameDirections[p], frameUps[p], 1.0f);
    } else {
      m.Translate(origin);
    }
  }
  motion = m;
  if (ModelPart* root = model_->Root()) root->SetLocalTransform(m);
  objectBox = renderBox = model_->GetBounds();
  // Only the render box grows by the path outline. `objectBox` must stay the box alone, since
  // Start uses it to find the objects to carry.
  if (usePath && !path.outline.points.empty()) {
    for (const Point3& p : path.outline.points) renderBox.AddPoint(p);
  }
  if (!playing) return;
  for (size_t j = 0; j < attached.size(); ++j) {
    // Each frame applies the whole motion to the saved matrix, not to the object's current one, so
    // rounding errors do not add up.
    if (Object* object = LiveObject(attached[j])) object->SetModelMatrix(savedStates[j], m);
  }
}

void AnimObj::PostUpdate() {
  // The playing state is settled first, so a start or stop takes effect in this same frame.
  CheckPlay();
  Scene* scene = AnimObjScene();
  if (playing) {
    if (!IsInChange()) {
      const Box3 before = objectBox;
      UpdateTransform();
      // The spatial grid is told only when the box has really changed.
      if (!(before == objectBox) && scene) scene->Grid().UpdateObject(this);
    }
    if (RenderDevice* device = Device()) device->cascadeEye.x = 9999999.0f;
    GetSceneServices().RequestRedraw();
    return;
  }
  if (sampleCount == 0) BuildPath();
  const int32_t point = GetSelectedPathPoint();
  // When not playing, the placement is recomputed here only if the selected path point has
  // changed.
  if (point != selectedPoint) {
    selectedPoint = point;
    UpdateTransform();
    if (scene) scene->Grid().UpdateObject(this);
  }
}

}  // namespace caldrix

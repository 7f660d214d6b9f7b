#include "foundation/skeleton/straightskeleton.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "foundation/log.h"
#include "foundation/math/angles.h"

namespace caldrix {

namespace {

// Stands for "no split" in the event comparisons; a missing edge event is farther still.
constexpr double kNoSplit = 1.797693e308;
constexpr double kFarther = std::numeric_limits<double>::infinity();

// 0 and right-angle pitches have no moving wavefront (the bisector and the heights divide by
// their tangents); they are brought just inside.
constexpr double kMinSlope = 0.001;
constexpr double kMaxSlope = kPi / 2 - 0.001;

constexpr int32_t kEdgeEvent = 0;
constexpr int32_t kSplitEvent = 1;

DPoint3 ToPoint(const CSkeletonPoint& p) { return {p.x, p.y, p.z}; }

bool Finite(const CSkeletonPoint& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) && std::isfinite(p.slope);
}

double ClampSlope(double slope) { return std::clamp(slope, kMinSlope, kMaxSlope); }

// Drops every point that is the same point as the one before it, and a closing point that
// repeats the first: a zero-length edge has no direction for its bisectors.
void CleanContour(std::vector<CSkeletonPoint>& contour) {
  std::vector<CSkeletonPoint> kept;
  kept.reserve(contour.size());
  for (const CSkeletonPoint& p : contour) {
    if (!kept.empty() && SkeletonSamePoint(ToPoint(kept.back()), ToPoint(p))) continue;
    kept.push_back(p);
  }
  while (kept.size() > 1 && SkeletonSamePoint(ToPoint(kept.back()), ToPoint(kept.front()))) {
    kept.pop_back();
  }
  contour = std::move(kept);
}

}  // namespace

struct CSkeletonEvent {
  DPoint3 point;  // y is the height at which the event happens
  CSkeletonVertex* first = nullptr;
  CSkeletonVertex* second = nullptr;
  double key = kNoSplit;
  int32_t type = kEdgeEvent;
};

// The lowest event first. Keys closer than the tolerance are equivalent and come out in
// whatever order the heap gives.
class CStraightSkeleton::EventQueue {
 public:
  bool Empty() const { return heap_.empty(); }
  void Clear() { heap_.clear(); }

  void Push(const CSkeletonEvent& event) {
    heap_.push_back(event);
    size_t i = heap_.size() - 1;
    while (i > 0) {
      const size_t parent = (i - 1) / 2;
      if (!After(heap_[parent], heap_[i])) break;
      std::swap(heap_[parent], heap_[i]);
      i = parent;
    }
  }

  CSkeletonEvent Pop() {
    CSkeletonEvent top = heap_.front();
    heap_.front() = heap_.back();
    heap_.pop_back();
    size_t i = 0;
    for (;;) {
      const size_t left = 2 * i + 1;
      const size_t right = left + 1;
      size_t lowest = i;
      if (left < heap_.size() && After(heap_[lowest], heap_[left])) lowest = left;
      if (right < heap_.size() && After(heap_[lowest], heap_[right])) lowest = right;
      if (lowest == i) break;
      std::swap(heap_[lowest], heap_[i]);
      i = lowest;
    }
    return top;
  }

 private:
  static bool After(const CSkeletonEvent& a, const CSkeletonEvent& b) {
    return a.key - b.key >= kSkeletonTolerance;
  }

  std::vector<CSkeletonEvent> heap_;
};

// The nearest point where a reflex vertex reaches an opposite edge, from `from` to `to`.
struct CStraightSkeleton::Split {
  DPoint3 point;
  double distance = kNoSplit;
  CSkeletonVertex* from = nullptr;
  CSkeletonVertex* to = nullptr;
};

namespace {

// Where V's bisector reaches the face of the edge from q to its next vertex qn: the point of
// the bisector at which V stands as high over its own edges as over that face. No point when
// one of V's own edges already runs into that edge in front of V, or when the bisector runs
// parallel to it.
std::optional<DPoint3> SplitPoint(const CSkeletonVertex& v, const CSkeletonVertex& q,
                                  const CSkeletonVertex& qn) {
  const std::optional<DPoint3> a = v.nextEdge.IntersectLines(qn.previousEdge);
  const std::optional<DPoint3> b = v.previousEdge.IntersectLines(q.nextEdge);
  if (a && b && (v.nextEdge.Contains(*a) || v.previousEdge.Contains(*b))) return std::nullopt;
  const std::optional<DPoint3> foot = q.nextEdge.IntersectLines(v.bisector);
  if (!foot) return std::nullopt;
  // The face of the opposite edge, climbing from the foot towards V.
  CSkeletonRay climb;
  climb.origin = *foot;
  climb.angle = SkeletonDirection(*foot, v.position);
  climb.slope = std::atan(std::tan(q.nextEdge.slope) * std::sin(q.nextEdge.angle - climb.angle));
  climb.rising = true;
  const std::optional<DPoint3> p = v.bisector.Intersect(climb);
  if (!p) return std::nullopt;
  return DPoint3{p->x, v.previousEdge.HeightOver(*p), p->z};
}

// The split point when it lies within the region that the edge from q to qn sweeps: between
// the edge and the bisectors of its two ends.
std::optional<DPoint3> SplitPointInRegion(const CSkeletonVertex& v, const CSkeletonVertex& q,
                                          const CSkeletonVertex& qn) {
  if (!v.bisector.Intersect(q.nextEdge) && !v.bisector.Intersect(qn.previousEdge)) {
    return std::nullopt;
  }
  const std::optional<DPoint3> p = SplitPoint(v, q, qn);
  if (!p) return std::nullopt;
  const double e = NormalizeSkeletonAngle(q.bisector.angle - q.nextEdge.angle);
  const double f = NormalizeSkeletonAngle(qn.bisector.angle - qn.previousEdge.angle);
  const double c = NormalizeSkeletonAngle(SkeletonDirection(q.position, *p) - q.nextEdge.angle);
  const double g =
      NormalizeSkeletonAngle(SkeletonDirection(qn.position, *p) - qn.previousEdge.angle);
  const bool cPasses = (SkeletonLessOrNear(e, c) && SkeletonLessOrNear(c, 0.0)) ||
                       SkeletonNearlyEqual(c, 0.0) || SkeletonNearlyEqual(c, e);
  const bool gPasses = (SkeletonLessOrNear(0.0, g) && SkeletonLessOrNear(g, f)) ||
                       SkeletonNearlyEqual(g, 0.0) || SkeletonNearlyEqual(g, f);
  if (cPasses && gPasses) return p;
  return std::nullopt;
}

bool Active(const CSkeletonVertex& v) { return !v.done && v.next && v.previous; }

// A reflex (or straight) vertex whose edges do not run into each other ahead may split the
// wavefront.
bool MaySplit(const CSkeletonVertex& v) {
  const double u = NormalizeSkeletonAngle(v.previousEdge.angle - v.nextEdge.angle);
  if (!(u > 0.0 || SkeletonNearlyEqual(u, 0.0) || SkeletonNearlyEqual(u, -kPi))) return false;
  const std::optional<DPoint3> meet = v.previousEdge.Intersect(v.nextEdge);
  return !meet || SkeletonSamePoint(*meet, v.position);
}

CSkeletonVertex* Latest(CSkeletonVertex* v) {
  while (v->successor) v = v->successor;
  return v;
}

}  // namespace

CStraightSkeleton::CStraightSkeleton() : queue_(std::make_unique<EventQueue>()) {}

CStraightSkeleton::~CStraightSkeleton() = default;

void CStraightSkeleton::Clear() {
  queue_->Clear();
  vertices_.clear();
  pendingHeight_.clear();
  merged_.clear();
  lines_.clear();
  outlineLines_.clear();
  outlineVertexCount_ = 0;
}

const std::vector<CSkeletonLine>& CStraightSkeleton::MakeSkeleton(
    std::vector<std::vector<CSkeletonPoint>>& contours) {
  Clear();
  size_t used = 0;
  while (used < contours.size() && !contours[used].empty()) ++used;
  for (size_t c = 0; c < used; ++c) {
    CleanContour(contours[c]);
    if (contours[c].size() < 3) {
      LogWarning("Straight skeleton: contour %zu has fewer than three distinct points", c);
      return lines_;
    }
    if (!std::all_of(contours[c].begin(), contours[c].end(), Finite)) {
      LogWarning("Straight skeleton: contour %zu has a point or pitch that is not finite", c);
      return lines_;
    }
  }
  std::vector<size_t> firsts;
  for (size_t c = 0; c < used; ++c) {
    firsts.push_back(vertices_.size());
    AddContour(contours[c]);
  }
  outlineVertexCount_ = vertices_.size();
  if (outlineVertexCount_ <= 2) return lines_;

  // Link the rings; every outline vertex is its own parent on both sides.
  for (size_t c = 0; c < firsts.size(); ++c) {
    const size_t first = firsts[c];
    const size_t count = contours[c].size();
    for (size_t j = 0; j < count; ++j) {
      CSkeletonVertex& v = *vertices_[first + j];
      v.previous = vertices_[first + (j + count - 1) % count].get();
      v.next = vertices_[first + (j + 1) % count].get();
      v.leftParent = &v;
      v.rightParent = &v;
    }
  }
  for (const auto& v : vertices_) {
    if (!v->done) QueueNextEvent(*v);
  }

  // A sound outline takes about three events and makes about two vertices per outline point
  // (each event consumes wavefront vertices). Far more means that on a degenerate outline (one
  // that crosses itself, say) the events feed each other; the result would be meaningless.
  const size_t n = outlineVertexCount_;
  const size_t eventLimit = 16 * n * n;
  const size_t vertexLimit = 16 * n;
  size_t processed = 0;
  while (!queue_->Empty()) {
    if (++processed > eventLimit || vertices_.size() > vertexLimit) {
      LogWarning(
          "Straight skeleton: gave up after %zu events and %zu vertices on a degenerate "
          "outline of %zu points",
          processed - 1, vertices_.size(), n);
      lines_.clear();
      queue_->Clear();
      return lines_;
    }
    const CSkeletonEvent event = queue_->Pop();
    CSkeletonVertex& a = *event.first;
    CSkeletonVertex& b = *event.second;
    if (a.done && b.done) continue;
    if (a.done != b.done) {
      QueueNextEvent(a.done ? b : a);
      continue;
    }
    if (event.type == kSplitEvent) {
      ApplySplitEvent(event);
    } else if (a.next != &b) {
      // A split has cut the edge between the two since the event was computed.
      QueueNextEvent(a);
      QueueNextEvent(b);
    } else if (a.previous->previous == &b || b.next->next == &a) {
      ApplyPeakEvent(event);
    } else {
      ApplyEdgeEvent(event);
    }
  }
  return lines_;
}

void CStraightSkeleton::AddContour(const std::vector<CSkeletonPoint>& contour) {
  const size_t count = contour.size();
  const size_t first = vertices_.size();
  for (size_t j = 0; j < count; ++j) {
    const CSkeletonPoint& previous = contour[(j + count - 1) % count];
    const CSkeletonPoint& point = contour[j];
    const CSkeletonPoint& next = contour[(j + 1) % count];
    const DPoint3 p = ToPoint(point);
    const double previousSlope = ClampSlope(previous.slope);
    const double slope = ClampSlope(point.slope);
    auto v = std::make_unique<CSkeletonVertex>();
    v->position = p;
    v->bisector = CSkeletonRay::Bisector(p, ToPoint(previous), previousSlope, ToPoint(next), slope);
    v->previousEdge = CSkeletonRay::Through(p, ToPoint(previous), previousSlope, false);
    v->nextEdge = CSkeletonRay::Through(p, ToPoint(next), slope, false);
    v->id = static_cast<int32_t>(vertices_.size());
    vertices_.push_back(std::move(v));
    pendingHeight_.push_back(kFarther);
  }
  for (size_t j = 1; j < count; ++j) {
    outlineLines_.push_back({vertices_[first + j - 1].get(), -1, -1, vertices_[first + j].get()});
  }
  outlineLines_.push_back({vertices_[first + count - 1].get(), -1, -1, vertices_[first].get()});
}

void CStraightSkeleton::QueueNextEvent(CSkeletonVertex& v) {
  CSkeletonEvent event;
  const bool found = ComputeNextEvent(v, event);
  pendingHeight_[static_cast<size_t>(v.id)] = found ? event.key : kFarther;
  if (found) queue_->Push(event);
}

void CStraightSkeleton::RecheckSplits(const CSkeletonVertex& n) {
  if (n.done) return;
  for (const auto& owned : vertices_) {
    CSkeletonVertex& v = *owned;
    if (!Active(v) || &v == &n) continue;
    // The new edges exist from n's height on: a vertex whose event comes no later keeps it.
    const double pending = pendingHeight_[static_cast<size_t>(v.id)];
    if (pending - n.position.y < kSkeletonTolerance || !MaySplit(v)) continue;
    for (const CSkeletonVertex* q : {static_cast<const CSkeletonVertex*>(n.previous), &n}) {
      // V's own edges never split it.
      if (q == &v || q == v.previous) continue;
      const std::optional<DPoint3> p = SplitPointInRegion(v, *q, *q->next);
      if (p && pending - p->y >= kSkeletonTolerance) {
        QueueNextEvent(v);
        break;
      }
    }
  }
}

bool CStraightSkeleton::ComputeNextEvent(CSkeletonVertex& v, CSkeletonEvent& event) const {
  if (!v.previous || !v.next) return false;
  CSkeletonVertex& vp = *v.previous;
  CSkeletonVertex& vn = *v.next;

  std::optional<DPoint3> i1;
  if (!v.bisector.IsOpposedCollinear(vp.bisector)) i1 = v.bisector.Intersect(vp.bisector);
  const double h1 = i1 ? v.previousEdge.HeightOver(*i1) : 0.0;
  const double d1 = i1 ? SkeletonPlanDistance(v.position, *i1) : kFarther;
  std::optional<DPoint3> i2;
  if (!v.bisector.IsOpposedCollinear(vn.bisector)) i2 = v.bisector.Intersect(vn.bisector);
  const double h2 = i2 ? v.nextEdge.HeightOver(*i2) : 0.0;
  const double d2 = i2 ? SkeletonPlanDistance(v.position, *i2) : kFarther;

  Split split;
  double c = kNoSplit;
  bool found = false;
  if (MaySplit(v) && NearestSplit(v, split)) c = split.distance;

  if (c != kNoSplit && SkeletonLessOrNear(c, d1) && SkeletonLessOrNear(c, d2)) {
    event = {split.point, &v, &v, split.point.y, kSplitEvent};
    found = true;
    if (SplitBlocked(v, event)) c = kNoSplit;
  }
  if (i1 && SkeletonLessOrNear(d1, d2) && SkeletonMoreOrNear(c, d1)) {
    event = {{i1->x, h1, i1->z}, &vp, &v, h1, kEdgeEvent};
    found = true;
  } else if (i2 && SkeletonLessOrNear(d2, d1) && SkeletonMoreOrNear(c, d2)) {
    event = {{i2->x, h2, i2->z}, &v, &vn, h2, kEdgeEvent};
    found = true;
  }
  return found;
}

bool CStraightSkeleton::NearestSplit(const CSkeletonVertex& v, Split& split) const {
  split = {};
  for (const auto& owned : vertices_) {
    CSkeletonVertex& q = *owned;
    if (!Active(q) || &q == &v || &q == v.previous) continue;
    const std::optional<DPoint3> p = SplitPointInRegion(v, q, *q.next);
    if (!p) continue;
    const double distance = SkeletonPlanDistance(v.position, *p);
    if (split.from == nullptr || split.distance - distance >= kSkeletonTolerance) {
      split = {*p, distance, &q, q.next};
    }
  }
  return split.from != nullptr;
}

bool CStraightSkeleton::SplitBlocked(const CSkeletonVertex& v, const CSkeletonEvent& event) const {
  // A bisector that crosses V's path at or below the outline, where its own vertex is no
  // higher than V, stands in the way.
  const double height = 0.0;
  for (const auto& owned : vertices_) {
    const CSkeletonVertex& q = *owned;
    if (!Active(q) || &q == event.first || &q == event.second) continue;
    const std::optional<DPoint3> crossing = v.bisector.Intersect(q.bisector);
    if (!crossing) continue;
    if (v.bisector.Contains(q.bisector.origin) && q.bisector.Contains(v.bisector.origin)) continue;
    const double c = v.previousEdge.HeightOver(*crossing);
    if (!SkeletonLessOrNear(c, height)) continue;
    const double d = q.previousEdge.HeightOver(*crossing);
    if (SkeletonLessOrNear(d, c + kSkeletonTolerance)) return true;
  }
  return false;
}

CSkeletonVertex& CStraightSkeleton::AddEventVertex(const DPoint3& at, CSkeletonVertex& left,
                                                   CSkeletonVertex& right) {
  auto n = std::make_unique<CSkeletonVertex>();
  n->position = at;
  n->previousEdge = left.previousEdge;
  n->nextEdge = right.nextEdge;
  n->leftParent = &left;
  n->rightParent = &right;
  const double height = n->previousEdge.HeightOver(at);
  CSkeletonRay& bisector = n->bisector;
  bisector.origin = at;
  bisector.rising = true;
  // The vertex moves along the line of equal height over its two edges, which passes where the
  // edges' lines cross, away from the crossing: heights grow with the distance from it.
  if (const std::optional<DPoint3> x = n->previousEdge.Intersect(n->nextEdge)) {
    bisector.angle = SkeletonDirection(at, *x);
    bisector.slope = std::atan(height / SkeletonPlanDistance(at, *x));
  } else if (const std::optional<DPoint3> x = n->previousEdge.IntersectLines(n->nextEdge)) {
    bisector.angle = NormalizeSkeletonAngle(SkeletonDirection(at, *x) + kPi);
    bisector.slope = std::atan(height / SkeletonPlanDistance(at, *x));
  } else {
    CSkeletonRay reversed = n->previousEdge;
    reversed.angle = NormalizeSkeletonAngle(reversed.angle + kPi);
    if (n->previousEdge.Contains(n->nextEdge.origin) || reversed.Contains(n->nextEdge.origin)) {
      // Collinear edges: straight into the interior at the edges' pitch.
      bisector.angle = NormalizeSkeletonAngle(n->previousEdge.angle + kPi / 2);
      bisector.slope = n->previousEdge.slope;
    } else {
      // Parallel edges: a level ridge.
      bisector.angle = n->previousEdge.angle;
      bisector.slope = 0.0;
    }
  }
  n->id = static_cast<int32_t>(vertices_.size());
  vertices_.push_back(std::move(n));
  pendingHeight_.push_back(kFarther);
  return *vertices_.back();
}

void CStraightSkeleton::AddLine(const CSkeletonVertex& lower, const CSkeletonVertex& higher) {
  lines_.push_back({&lower, -1, -1, &higher});
}

void CStraightSkeleton::ApplyEdgeEvent(const CSkeletonEvent& event) {
  CSkeletonVertex& a = *event.first;
  CSkeletonVertex& b = *event.second;
  CSkeletonVertex& n = AddEventVertex(event.point, a, b);
  n.previous = a.previous;
  n.next = b.next;
  a.previous->next = &n;
  b.next->previous = &n;
  a.successor = &n;
  b.successor = &n;
  a.done = true;
  b.done = true;
  QueueNextEvent(n);
  RecheckSplits(n);
  AddLine(a, n);
  AddLine(b, n);
}

void CStraightSkeleton::ApplySplitEvent(const CSkeletonEvent& event) {
  CSkeletonVertex& v = *event.first;
  Split split;
  if (!NearestSplit(v, split) || !SkeletonSamePoint(split.point, event.point)) {
    // Stale: the wavefront has changed since. The vertex needs an event of its own again.
    QueueNextEvent(v);
    return;
  }
  CSkeletonVertex* x = Latest(split.from);
  CSkeletonVertex* y = Latest(split.to);
  CSkeletonVertex* after = v.next;
  CSkeletonVertex* before = v.previous;
  v.done = true;

  CSkeletonVertex& n1 = AddEventVertex(split.point, *split.to, v);
  n1.previous = x;
  n1.next = after;
  x->next = &n1;
  after->previous = &n1;
  CSkeletonVertex& n2 = AddEventVertex(split.point, v, *split.from);
  n2.previous = before;
  n2.next = y;
  before->next = &n2;
  y->previous = &n2;
  v.successor = &n2;

  AddLine(v, n1);
  AddLine(n1, n2);
  AddLine(n2, n1);
  // A ring of two is finished: its two vertices are joined by one line.
  if (after == x) {
    n1.done = true;
    x->done = true;
    AddLine(n1, *x);
  } else {
    QueueNextEvent(n1);
  }
  if (y == before) {
    n2.done = true;
    y->done = true;
    AddLine(n2, *y);
  } else {
    QueueNextEvent(n2);
  }
  RecheckSplits(n1);
  RecheckSplits(n2);
}

void CStraightSkeleton::ApplyPeakEvent(const CSkeletonEvent& event) {
  CSkeletonVertex& a = *event.first;
  CSkeletonVertex& b = *event.second;
  CSkeletonVertex& c = *a.previous;
  a.done = true;
  b.done = true;
  c.done = true;
  auto peak = std::make_unique<CSkeletonVertex>();
  peak->position = event.point;
  peak->done = true;
  peak->id = static_cast<int32_t>(vertices_.size());
  vertices_.push_back(std::move(peak));
  pendingHeight_.push_back(kFarther);
  const CSkeletonVertex& p = *vertices_.back();
  AddLine(a, p);
  AddLine(b, p);
  AddLine(c, p);
}

std::vector<CSkeletonLine> CStraightSkeleton::MakeFaceLines(
    const std::vector<CSkeletonPoint>& outline) {
  lines_.insert(lines_.begin(), outlineLines_.begin(), outlineLines_.end());
  outlineLines_.clear();

  // Events at one place leave several vertices there; the faces need one.
  for (size_t i = outlineVertexCount_; i < vertices_.size(); ++i) {
    const CSkeletonVertex* kept = vertices_[i].get();
    for (size_t j = i + 1; j < vertices_.size();) {
      if (!SkeletonSamePoint(vertices_[j]->position, kept->position)) {
        ++j;
        continue;
      }
      const int32_t id = vertices_[j]->id;
      for (CSkeletonLine& line : lines_) {
        if (line.lower->id == id) line.lower = kept;
        if (line.higher->id == id) line.higher = kept;
      }
      merged_.push_back(std::move(vertices_[j]));
      vertices_.erase(vertices_.begin() + static_cast<std::ptrdiff_t>(j));
    }
  }
  std::erase_if(lines_,
                [](const CSkeletonLine& line) { return line.lower->id == line.higher->id; });
  for (size_t i = 0; i < lines_.size(); ++i) {
    lines_[i] = {lines_[i].lower, -1, -1, lines_[i].higher, -1, -1, static_cast<int32_t>(i)};
  }
  if (!LinkFaces(outline)) return {};
  return lines_;
}

namespace {

// The end of a line at which the face walk stands.
struct LineEnd {
  int32_t line = -1;
  bool lower = false;
};

const DPoint3& EndPosition(const CSkeletonLine& line, bool lower) {
  return lower ? line.lower->position : line.higher->position;
}

// The line that turns furthest to the right (in the chart) from `line` at its end `atLower`:
// the next side of the face that lies on the line's right.
LineEnd NextFaceLine(const std::vector<CSkeletonLine>& lines, const CSkeletonLine& line,
                     bool atLower) {
  const DPoint3& c = EndPosition(line, atLower);
  const DPoint3& other = EndPosition(line, !atLower);
  const double dirX = c.x - other.x;
  const double dirZ = c.z - other.z;
  LineEnd best;
  double bestMeasure = 0.0;
  for (const CSkeletonLine& t : lines) {
    if (t.id == line.id) continue;
    bool touchesLower;
    if (SkeletonSamePoint(t.lower->position, c)) {
      touchesLower = true;
    } else if (SkeletonSamePoint(t.higher->position, c)) {
      touchesLower = false;
    } else {
      continue;
    }
    const DPoint3& far = EndPosition(t, !touchesLower);
    const double uX = far.x - c.x;
    const double uZ = far.z - c.z;
    if (uX == 0.0 && uZ == 0.0) continue;
    // The turn from dir to u as an angle: 0 straight back, pi/2 a left turn, pi straight on,
    // 3pi/2 a right turn, towards 2pi a sharp right. An angle rather than a cosine, so that
    // lines within a fraction of a degree of straight on are still told apart.
    // (+0 for an exact reversal: -0 would put straight back at the far end of the scale.)
    const double cross = uZ * dirX - uX * dirZ + 0.0;
    const double dot = uX * dirX + uZ * dirZ;
    const double measure = kPi - std::atan2(cross, dot);
    if (measure - bestMeasure >= kSkeletonTolerance) {
      bestMeasure = measure;
      best = {t.id, touchesLower};
    }
  }
  return best;
}

// The link of a line at one of its ends, on the side that leads on round the face and on the
// side that leads back.
int32_t& ForwardLink(CSkeletonLine& line, bool atLower) {
  return atLower ? line.lowerLeft : line.higherRight;
}
int32_t& BackLink(CSkeletonLine& line, bool atLower) {
  return atLower ? line.lowerRight : line.higherLeft;
}

}  // namespace

bool CStraightSkeleton::LinkFaces(const std::vector<CSkeletonPoint>& outline) {
  const size_t count = outline.size();
  if (count < 3) return false;
  for (size_t i = 0; i < count; ++i) {
    const DPoint3 start = ToPoint(outline[i]);
    const DPoint3 end = ToPoint(outline[(i + 1) % count]);
    const auto edge = std::find_if(lines_.begin(), lines_.end(), [&](const CSkeletonLine& line) {
      return SkeletonSamePoint(line.lower->position, start) &&
             SkeletonSamePoint(line.higher->position, end);
    });
    if (edge == lines_.end()) return false;
    LineEnd current{edge->id, false};
    for (;;) {
      CSkeletonLine& r = lines_[static_cast<size_t>(current.line)];
      const LineEnd s = NextFaceLine(lines_, r, current.lower);
      if (s.line < 0) return false;
      CSkeletonLine& next = lines_[static_cast<size_t>(s.line)];
      int32_t& forward = ForwardLink(r, current.lower);
      int32_t& back = BackLink(next, s.lower);
      if (forward != -1 || back != -1) return false;
      forward = next.id;
      back = r.id;
      if (SkeletonSamePoint(EndPosition(next, !s.lower), end)) break;
      current = {next.id, !s.lower};
    }
  }
  return true;
}

bool WalkSkeletonFace(const std::vector<CSkeletonLine>& lines, int edge,
                      std::vector<DPoint3>& face) {
  face.clear();
  if (edge < 0 || static_cast<size_t>(edge) >= lines.size()) return false;
  const CSkeletonLine& first = lines[static_cast<size_t>(edge)];
  face.push_back(first.lower->position);
  DPoint3 at = first.lower->position;
  int32_t link = first.lowerRight;
  // Every line is passed at most once on a face.
  for (size_t steps = 0; steps <= lines.size(); ++steps) {
    if (link < 0 || static_cast<size_t>(link) >= lines.size()) return false;
    if (link == edge) return true;
    const CSkeletonLine& line = lines[static_cast<size_t>(link)];
    const bool enteredLower = SkeletonSamePoint(line.lower->position, at);
    at = enteredLower ? line.higher->position : line.lower->position;
    face.push_back(at);
    link = enteredLower ? line.higherLeft : line.lowerRight;
  }
  return false;
}

}  // namespace caldrix

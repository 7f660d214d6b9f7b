/*
 * Builds the convex hull of a point set by growing a tetrahedron outwards. GetHull filters the
 * input, Build picks the first four corners and expands, and ExtractTriangles reads the surface
 * out as index triples. Points outside the current hull wait in the list of one face they lie
 * above; Expand takes queued faces in turn, and ExpandFace replaces the faces seen from the
 * farthest waiting point with a fan to it. Faces and half-edges refer to each other by index, and
 * retired slots are reused, with `kNone` in a face's `halfEdge` marking it as retired.
 */
#include "mesh/convexhull.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace caldrix {

namespace {

constexpr uint8_t kVisible = 0x01;
// Set while a face's index is in the queue, so that it is queued only once.
constexpr uint8_t kQueued = 0x02;
constexpr uint8_t kHorizonMarks = 0x1C;  // bits 2, 3, 4: first, second, third half-edge

// A point list whose capacity is far above its use is given back to the heap instead of the
// pool, so one huge early list does not pin its memory for the rest of the build.
constexpr size_t kPoolCapacityFactor = 128;
constexpr size_t kEmptiedListCapacityLimit = 128;

double Distance2(const DPoint3& a, const DPoint3& b) {
  const DPoint3 d = a - b;
  return Dot(d, d);
}

}  // namespace

// Gives each hull corner once, in the order the triangles first mention it. The result is empty
// when there are no points to hull.
std::vector<int32_t> ComputeConvexHullIndices(const DPoint3* points, size_t count) {
  ConvexHullBuilder builder;
  const std::vector<uint64_t> triangles = builder.GetHull(points, count, false, 1e-7);
  std::vector<int32_t> result;
  if (triangles.empty()) return result;
  std::vector<uint8_t> seen(count + 1, 0);
  result.reserve(std::min(triangles.size(), count));
  for (uint64_t index : triangles) {
    if (index >= seen.size() || seen[index]) continue;
    seen[index] = 1;
    result.push_back(static_cast<int32_t>(index));
  }
  return result;
}

ConvexHullBuilder::ConvexHullBuilder() = default;
ConvexHullBuilder::~ConvexHullBuilder() = default;

std::vector<uint64_t> ConvexHullBuilder::GetHull(const DPoint3* points, size_t count,
                                                 bool counterClockwise, double epsilonFactor) {
  const auto finite = [](const DPoint3& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
  };
  // The null test comes first, as there is no range to check then; Build accepts null and leaves
  // an empty hull.
  if (points == nullptr || std::all_of(points, points + count, finite)) {
    Build(points, count, epsilonFactor);
    return ExtractTriangles(counterClockwise);
  }
  // A point that is not finite would become an extreme and its infinite scale would make
  // every other point lie within the tolerance: the hull is that of the finite points.
  std::vector<DPoint3> kept;
  // Maps positions in the filtered list back to the caller's: with point 1 of three dropped,
  // `original` is {0, 2}, and hull index 1 becomes 2.
  std::vector<uint64_t> original;
  for (size_t i = 0; i < count; ++i) {
    if (!finite(points[i])) continue;
    kept.push_back(points[i]);
    original.push_back(i);
  }
  Build(kept.data(), kept.size(), epsilonFactor);
  std::vector<uint64_t> triangles = ExtractTriangles(counterClockwise);
  // The filtered points die with this call, so the builder must not keep pointing at them.
  vertices_ = nullptr;
  for (uint64_t& index : triangles) index = original[index];
  return triangles;
}

void ConvexHullBuilder::Build(const DPoint3* points, size_t count, double epsilonFactor) {
  faces_.clear();
  edges_.clear();
  freeFaces_.clear();
  freeEdges_.clear();
  queue_.clear();
  planar_ = false;
  planarCopy_.clear();
  vertices_ = points;
  count_ = count;
  if (count == 0 || points == nullptr) return;

  FindExtremes();
  // The largest absolute coordinate sets the tolerance, so it follows the size of the data: with
  // coordinates up to 1000 and a factor of 1e-7, epsilon is 1e-4.
  scale_ = std::max({0.0, std::fabs(P(extremes_[0]).x), std::fabs(P(extremes_[1]).x),
                     std::fabs(P(extremes_[2]).y), std::fabs(P(extremes_[3]).y),
                     std::fabs(P(extremes_[4]).z), std::fabs(P(extremes_[5]).z)});
  epsilon_ = epsilonFactor * scale_;
  epsilon2_ = epsilon_ * epsilon_;

  SetUpInitialHull();
  Expand();

  // The extra point of a flat cloud has index `count_`, which the caller's array does not hold.
  // Replacing it with 0 folds the faces that met there into the plane, as a fan around point 0.
  if (planar_) {
    for (HalfEdge& edge : edges_) {
      if (edge.end == count_) edge.end = 0;
    }
    vertices_ = points;
  }
}

// Slots hold the indices of max x, min x, max y, min y, max z and min z. A point that beats the
// maximum cannot also beat the minimum, hence the `else`. On equal values the lower index stays.
void ConvexHullBuilder::FindExtremes() {
  std::fill(std::begin(extremes_), std::end(extremes_), 0);
  for (size_t i = 1; i < count_; ++i) {
    const DPoint3& p = P(i);
    if (p.x > P(extremes_[0]).x) {
      extremes_[0] = i;
    } else if (p.x < P(extremes_[1]).x) {
      extremes_[1] = i;
    }
    if (p.y > P(extremes_[2]).y) {
      extremes_[2] = i;
    } else if (p.y < P(extremes_[3]).y) {
      extremes_[3] = i;
    }
    if (p.z > P(extremes_[4]).z) {
      extremes_[4] = i;
    } else if (p.z < P(extremes_[5]).z) {
      extremes_[5] = i;
    }
  }
}

void ConvexHullBuilder::SetUpInitialHull() {
  // With up to four points the hull is made here and Expand has nothing to do. Missing corners
  // repeat the last point: three points use indices 0, 1, 2, 2.
  if (count_ <= 4) {
    const uint64_t i1 = std::min<uint64_t>(1, count_ - 1);
    const uint64_t i2 = std::min<uint64_t>(2, count_ - 1);
    const uint64_t i3 = std::min<uint64_t>(3, count_ - 1);
    const DPoint3 n = Cross(P(0) - P(i2), P(i1) - P(i2));
    // The first three corners must wind so that their normal points away from the fourth. With
    // points (0,0,0), (1,0,0), (0,1,0) and (0,0,-1) the normal is (0,0,1) and the test gives -1,
    // so the order stays; otherwise the first two swap.
    if (Dot(n, P(i3)) - Dot(n, P(0)) < 0) {
      SetUpTetrahedron(0, i1, i2, i3);
    } else {
      SetUpTetrahedron(i1, 0, i2, i3);
    }
    return;
  }

  // The two extremes farthest apart span the first edge.
  double best = epsilon2_;
  uint64_t b = kNone;
  uint64_t c = kNone;
  for (int i = 0; i < 6; ++i) {
    for (int j = i + 1; j < 6; ++j) {
      const double d2 = Distance2(P(extremes_[i]), P(extremes_[j]));
      if (d2 > best) {
        best = d2;
        b = extremes_[i];
        c = extremes_[j];
      }
    }
  }
  // The extremes all coincide within the tolerance, so there is no direction to grow in and the
  // first four points serve as corners.
  if (b == kNone) {
    SetUpTetrahedron(0, 1, 2, 3);
    return;
  }

  // The point farthest from that line.
  const DPoint3 bc = P(c) - P(b);
  const double bcLength2 = Dot(bc, bc);
  best = epsilon2_;
  uint64_t a = kNone;
  for (size_t i = 0; i < count_; ++i) {
    const DPoint3 bp = P(i) - P(b);
    const double along = Dot(bp, bc);
    // Squared distance to the line by Pythagoras: for bp = (3,4,0) and bc = (10,0,0) it is 25 -
    // 900 / 100 = 16, a distance of 4.
    const double d2 = Dot(bp, bp) - along * along / bcLength2;
    if (d2 > best) {
      best = d2;
      a = i;
    }
  }
  if (a == kNone) {
    // The points lie on one line, so the search is for two more that differ from the ends and each
    // other. Where none exists, b is repeated.
    uint64_t k3 = b;
    for (size_t i = 0; i < count_; ++i) {
      if (P(i) != P(b) && P(i) != P(c)) {
        k3 = i;
        break;
      }
    }
    uint64_t k4 = b;
    for (size_t i = 0; i < count_; ++i) {
      if (P(i) != P(b) && P(i) != P(c) && P(i) != P(k3)) {
        k4 = i;
        break;
      }
    }
    SetUpTetrahedron(b, c, k3, k4);
    return;
  }

  // The point farthest from the plane of the three.
  const DPoint3 n = Cross(P(b) - P(a), P(c) - P(a));
  const double nb = Dot(n, P(b));
  best = epsilon_;
  uint64_t q = kNone;
  for (size_t i = 0; i < count_; ++i) {
    const double distance = std::fabs(Dot(n, P(i)) - nb);
    if (distance > best) {
      best = distance;
      q = i;
    }
  }
  if (q == kNone) {
    // A flat cloud: hull it with a point off its plane, which stands for point 0 afterwards.
    planar_ = true;
    planarCopy_.assign(vertices_, vertices_ + count_);
    planarCopy_.push_back(P(0) + Cross(P(c) - P(b), P(a) - P(b)));
    vertices_ = planarCopy_.data();
    q = count_;
  }
  // Same winding rule as above: the face b, c, a has to look away from q, so the order turns when
  // q lies on its positive side.
  if (Dot(n, P(q)) - nb < 0) {
    SetUpTetrahedron(b, c, a, q);
  } else {
    SetUpTetrahedron(c, b, a, q);
  }

  const uint64_t initialFaces[4] = {0, 1, 2, 3};
  // Points above none of the four faces, the corners among them, go into no list and take no
  // further part. The extra point of a flat cloud is not in this range.
  for (size_t i = 0; i < count_; ++i) AssignToFaces(i, initialFaces, 4);
}

// The faces look outwards only if t3 lies below the plane of t0, t1, t2, which callers arrange by
// swapping the first two. In the table, half-edge 0 runs from t0 to t1, and its opposite, 6, runs
// back on the third face.
void ConvexHullBuilder::SetUpTetrahedron(uint64_t t0, uint64_t t1, uint64_t t2, uint64_t t3) {
  faces_.clear();
  edges_.clear();
  freeFaces_.clear();
  freeEdges_.clear();
  // {end, opposite, face, next} per half-edge; faces (t0 t1 t2), (t0 t2 t3), (t1 t0 t3),
  // (t2 t1 t3) with half-edges 0, 3, 6, 9.
  edges_ = {{t1, 6, 0, 1},  {t2, 9, 0, 2},  {t0, 3, 0, 0},  {t2, 2, 1, 4},
            {t3, 11, 1, 5}, {t0, 7, 1, 3},  {t0, 0, 2, 7},  {t3, 5, 2, 8},
            {t1, 10, 2, 6}, {t1, 1, 3, 10}, {t3, 8, 3, 11}, {t2, 4, 3, 9}};
  faces_.resize(4);
  for (uint64_t f = 0; f < 4; ++f) {
    faces_[f].halfEdge = f * 3;
    ComputePlane(faces_[f]);
  }
}

void ConvexHullBuilder::ComputePlane(Face& face) const {
  const HalfEdge& e0 = edges_[face.halfEdge];
  const HalfEdge& e1 = edges_[e0.next];
  const HalfEdge& e2 = edges_[e1.next];
  const DPoint3& s = P(e0.end);
  const DPoint3& t = P(e1.end);
  const DPoint3& u = P(e2.end);
  // The normal is left unscaled; its squared length is stored so that distances can be compared
  // without a square root.
  face.normal = Cross(s - u, t - u);
  face.d = -Dot(face.normal, s);
  face.normalLength2 = Dot(face.normal, face.normal);
}

// Gives the point to the first listed face it lies above, so it waits in one list at most. A point
// above none is dropped for good: it is within the hull, which only grows.
void ConvexHullBuilder::AssignToFaces(uint64_t point, const uint64_t* faces, size_t faceCount) {
  const DPoint3& p = P(point);
  for (size_t k = 0; k < faceCount; ++k) {
    Face& face = faces_[faces[k]];
    const double distance = Dot(face.normal, p) + face.d;
    // Both sides carry the normal's squared length. With normal (0,0,2), d = 0 and a point at z =
    // 3, the value is 6, and 36 > epsilon2 * 4 is the same as 3 > epsilon.
    if (distance > 0 && distance * distance > epsilon2_ * face.normalLength2) {
      if (!face.points) face.points = TakeList();
      face.points->push_back(static_cast<uint32_t>(point));
      // Unscaled distances can be compared here because those of one face share the same factor.
      if (distance > face.farthestDistance) {
        face.farthestDistance = distance;
        face.farthestPoint = point;
      }
      return;
    }
  }
}

std::unique_ptr<ConvexHullBuilder::PointList> ConvexHullBuilder::TakeList() {
  if (pool_.empty()) return std::make_unique<PointList>();
  std::unique_ptr<PointList> list = std::move(pool_.back());
  pool_.pop_back();
  return list;
}

void ConvexHullBuilder::RecycleList(std::unique_ptr<PointList> list, size_t capacityLimit) {
  // A list above the limit is freed when `list` goes out of scope.
  if (!list || list->capacity() > capacityLimit) return;
  list->clear();
  pool_.push_back(std::move(list));
}

void ConvexHullBuilder::Expand() {
  if (faces_.size() < 4 || count_ <= 4) return;
  for (uint64_t f = 0; f < faces_.size(); ++f) {
    if (faces_[f].points && !faces_[f].points->empty()) {
      faces_[f].flags |= kQueued;
      queue_.push_back(f);
    }
  }
  uint64_t iteration = 0;
  while (!queue_.empty()) {
    iteration = iteration >= kNone - 1 ? 0 : iteration + 1;
    const uint64_t faceIndex = queue_.front();
    queue_.pop_front();
    Face& face = faces_[faceIndex];
    face.flags &= ~kQueued;
    // A queued face may have been retired since, or its slot given to a new face. The queue entry
    // then stands for whatever the slot holds now.
    if (face.halfEdge == kNone || !face.points || face.points->empty()) continue;
    ExpandFace(faceIndex, iteration);
  }
  pool_.clear();
}

// Returns false when the horizon does not close. Until that is known only visit marks and flags
// have changed, so the surface is still whole.
bool ConvexHullBuilder::ExpandFace(uint64_t faceIndex, uint64_t iteration) {
  const uint64_t eye = faces_[faceIndex].farthestPoint;
  const DPoint3& eyePoint = P(eye);

  // The faces the eye sees, found depth first; the edges where the walk meets a face it does
  // not see form the horizon.
  visible_.clear();
  horizon_.clear();
  stack_.clear();
  stack_.push_back({faceIndex, kNone});
  while (!stack_.empty()) {
    const StackEntry entry = stack_.back();
    stack_.pop_back();
    Face& face = faces_[entry.face];
    if (face.visit != iteration) {
      face.visit = iteration;
      if (Dot(face.normal, eyePoint) + face.d > 0) {
        // Keeps the queue bit, as the index may still be in the queue, and wipes horizon marks
        // left from an earlier iteration, which would save the wrong half-edges below.
        face.flags = static_cast<uint8_t>((face.flags & kQueued) | kVisible);
        visible_.push_back(entry.face);
        uint64_t edge = face.halfEdge;
        for (int k = 0; k < 3; ++k) {
          // Does not go back over the edge the walk came in by. The first face has no such edge,
          // so all three of its neighbours are looked at.
          if (edges_[edge].opposite != entry.enteringHalfEdge) {
            stack_.push_back({edges_[edges_[edge].opposite].face, edge});
          }
          edge = edges_[edge].next;
        }
        continue;
      }
      face.flags &= ~kVisible;  // seen before, in an earlier iteration
    } else if (face.flags & kVisible) {
      continue;
    }
    const uint64_t entering = entry.enteringHalfEdge;
    if (entering == kNone) continue;
    // An unseen face can be reached from several visible ones, and each of those edges belongs to
    // the horizon; that is why a second visit to it still gets here.
    horizon_.push_back(entering);
    Face& owner = faces_[edges_[entering].face];
    const uint64_t first = owner.halfEdge;
    const int position = entering == first ? 0 : entering == edges_[first].next ? 1 : 2;
    // Marks the half-edge as kept in its visible face: the second one sets 0x04 << 1 = 0x08.
    owner.flags |= static_cast<uint8_t>(0x04 << position);
  }

  // Put the horizon in loop order; an open horizon gives up this eye point.
  const size_t n = horizon_.size();
  bool closed = n >= 3;
  // Chains the edges by swapping the next one into place: 5-7, 9-5, 7-9 looks for a start at 7 and
  // becomes 5-7, 7-9, 9-5.
  for (size_t j = 1; closed && j < n; ++j) {
    const uint64_t wanted = edges_[horizon_[j - 1]].end;
    size_t k = j;
    while (k < n && Start(horizon_[k]) != wanted) ++k;
    if (k == n) {
      closed = false;
    } else {
      std::swap(horizon_[j], horizon_[k]);
    }
  }
  if (!closed) {
    Face& face = faces_[faceIndex];
    PointList& list = *face.points;
    list.erase(std::remove(list.begin(), list.end(), static_cast<uint32_t>(eye)), list.end());
    if (list.empty()) RecycleList(std::move(face.points), kEmptiedListCapacityLimit);
    return false;
  }

  // Retire the visible faces, keeping 2n of their half-edges for the new faces.
  collected_.clear();
  setAside_.clear();
  for (uint64_t f : visible_) {
    Face& face = faces_[f];
    uint64_t edge = face.halfEdge;
    for (int k = 0; k < 3; ++k) {
      const uint64_t nextEdge = edges_[edge].next;
      // Marked half-edges lie on the horizon and live on as the bases of the new faces.
      if (!(face.flags & (0x04 << k))) {
        if (collected_.size() < 2 * n) {
          collected_.push_back(edge);
        } else {
          edges_[edge].end = kNone;
          freeEdges_.push_back(edge);
        }
      }
      edge = nextEdge;
    }
    face.halfEdge = kNone;
    freeFaces_.push_back(f);
    // The points have to wait until the new faces have their planes.
    if (face.points) setAside_.push_back(std::move(face.points));
  }
  // Each new face needs two half-edges besides its horizon edge. Three visible faces in a strip
  // have 9, of which 5 are horizon and 4 are free, while 10 are needed; the other 6 come from the
  // free list or are new.
  while (collected_.size() < 2 * n) {
    if (!freeEdges_.empty()) {
      collected_.push_back(freeEdges_.back());
      freeEdges_.pop_back();
    } else {
      collected_.push_back(edges_.size());
      edges_.emplace_back();
    }
  }

  // A fan of new faces from the horizon to the eye.
  newFaces_.clear();
  for (size_t j = 0; j < n; ++j) {
    const uint64_t h = horizon_[j];
    uint64_t f;
    if (!freeFaces_.empty()) {
      f = freeFaces_.back();
      freeFaces_.pop_back();
      // A reused slot must forget its old farthest distance, or nearer points would never become
      // its farthest. Its list has already been moved out.
      faces_[f].farthestDistance = 0.0;
    } else {
      f = faces_.size();
      faces_.emplace_back();
    }
    newFaces_.push_back(f);
    const uint64_t s = Start(h);
    const uint64_t e = edges_[h].end;
    const uint64_t a = collected_[2 * j];
    const uint64_t b = collected_[2 * j + 1];
    // The face runs along h from s to e, along b to the eye and along a back to s. The opposite of
    // h is untouched, so the face stays joined to the unseen one beyond.
    edges_[h].next = b;
    edges_[b].next = a;
    edges_[a].next = h;
    edges_[h].face = f;
    edges_[a].face = f;
    edges_[b].face = f;
    edges_[a].end = s;
    edges_[b].end = eye;
    // Sides of the fan pair up with the neighbours, wrapping round. With n = 4, face 0 joins its a
    // to collected_[7] and its b to collected_[2], and face 3 joins its b to collected_[0].
    edges_[a].opposite = collected_[j == 0 ? 2 * n - 1 : 2 * j - 1];
    edges_[b].opposite = collected_[(2 * j + 2) % (2 * n)];
    Face& face = faces_[f];
    face.halfEdge = h;
    face.normal = Cross(P(s) - eyePoint, P(e) - eyePoint);
    face.d = -Dot(face.normal, eyePoint);
    face.normalLength2 = Dot(face.normal, face.normal);
  }

  // The points of the retired faces go to the new faces they lie above, or are inside.
  for (std::unique_ptr<PointList>& list : setAside_) {
    for (uint32_t point : *list) {
      // The eye is a corner now and must not wait for a face again.
      if (point != eye) AssignToFaces(point, newFaces_.data(), newFaces_.size());
    }
    // Read before the list is moved away. A list that held 3 points may go to the pool with a
    // capacity of up to 128 * 4 = 512.
    const size_t limit = kPoolCapacityFactor * (list->size() + 1);
    RecycleList(std::move(list), limit);
  }
  setAside_.clear();

  for (uint64_t f : newFaces_) {
    Face& face = faces_[f];
    if (face.points && !face.points->empty() && !(face.flags & kQueued)) {
      face.flags |= kQueued;
      queue_.push_back(f);
    }
  }
  return true;
}

// Walks from the first live face to its neighbours across opposite half-edges, so the triangles
// come out in walk order, not slot order. No live face gives an empty list.
std::vector<uint64_t> ConvexHullBuilder::ExtractTriangles(bool counterClockwise) const {
  std::vector<uint64_t> triangles;
  uint64_t start = kNone;
  size_t live = 0;
  for (uint64_t f = 0; f < faces_.size(); ++f) {
    if (faces_[f].halfEdge == kNone) continue;
    if (start == kNone) start = f;
    ++live;
  }
  if (start == kNone) return triangles;
  triangles.reserve(3 * live);
  std::vector<uint8_t> visited(faces_.size(), 0);
  std::vector<uint64_t> stack{start};
  while (!stack.empty()) {
    const uint64_t f = stack.back();
    stack.pop_back();
    // A face can be pushed by several neighbours before its turn comes, so the check is needed
    // here as well as at the push.
    if (visited[f]) continue;
    visited[f] = 1;
    const uint64_t e0 = faces_[f].halfEdge;
    const uint64_t e1 = edges_[e0].next;
    const uint64_t e2 = edges_[e1].next;
    for (uint64_t edge : {e0, e1, e2}) {
      const uint64_t neighbour = edges_[edges_[edge].opposite].face;
      if (faces_[neighbour].halfEdge != kNone && !visited[neighbour]) stack.push_back(neighbour);
    }
    triangles.push_back(edges_[e0].end);
    // The flag swaps the last two corners, which reverses the winding: 1, 2, 0 becomes 1, 0, 2.
    if (counterClockwise) {
      triangles.push_back(edges_[e2].end);
      triangles.push_back(edges_[e1].end);
    } else {
      triangles.push_back(edges_[e1].end);
      triangles.push_back(edges_[e2].end);
    }
  }
  return triangles;
}

}  // namespace caldrix

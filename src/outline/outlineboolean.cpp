#include "outline/outlineboolean.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "foundation/check.h"
#include "foundation/math/matrix.h"
#include "outline/shape.h"

namespace caldrix {

namespace {

// Tessellation points per curve segment: the crossings are searched on these.
constexpr int kSegmentSteps = 80;
// Tessellation points nearer than this (squared) to the previous one are dropped.
constexpr float kDuplicateDistance2 = 0.010000001f;
// A crossing this close to an edge end is not trusted: the first outline is moved and the
// search runs again, at most kAttempts times in all.
constexpr double kEdgeEndTolerance = 1e-5;
constexpr int kAttempts = 3;
constexpr float kRetryShift = 0.1f;
// Points of a traced outline nearer than this are merged.
constexpr float kMergeDistance = 0.2f;

// One node of an operand's ring: a tessellation point of one of its curves, or a crossing
// with the other operand (linked to its twin there).
struct BooleanVertex {
  double x = 0.0;
  double z = 0.0;
  Curve* curve = nullptr;
  // The control point that starts this vertex's segment, and the parameter within it.
  int segment = 0;
  double t = 0.0;
  int next = -1;
  int previous = -1;
  // A crossing's twin in the other operand's ring.
  int neighbour = -1;
  bool crossing = false;
  // A crossing's parameter along the edge on which it was found.
  double alpha = 0.0;
  // A crossing's entry flag: the traversal leaves it forwards when set.
  bool entry = false;
  bool used = false;
  // On a ring's first vertex: whether it lies inside the other operand.
  bool startsInside = false;
};

// One operand: working copies of its curves and one ring per curve (by first vertex).
struct Operand {
  CurveList copies;
  std::vector<int> rings;
};

enum class Attempt { kDone, kDegenerate, kFailed };

class BooleanWork {
 public:
  explicit BooleanWork(int32_t operation) : operation_(operation) {}

  Operand a;
  Operand b;

  // Builds every ring of both operands; false when a curve keeps fewer than 2 points.
  bool BuildRings() {
    vertices_.clear();
    a.rings.clear();
    b.rings.clear();
    for (Operand* operand : {&a, &b}) {
      for (Curve* curve : operand->copies.curves) {
        const int first = BuildRing(*curve);
        if (first < 0) return false;
        operand->rings.push_back(first);
      }
    }
    return true;
  }

  // Inserts crossing vertices into both operands' rings. kDegenerate when a crossing falls
  // within kEdgeEndTolerance of an edge end (the rings are then unusable).
  Attempt FindCrossings(bool& found) {
    found = false;
    // A's edges as they were before any crossing went in.
    std::vector<std::pair<int, int>> edges;
    for (int first : a.rings) {
      int v = first;
      do {
        edges.emplace_back(v, vertices_[v].next);
        v = vertices_[v].next;
      } while (v != first);
    }
    for (const auto& [p, pEnd] : edges) {
      for (int first : b.rings) {
        int r = first;
        do {
          const int rEnd = vertices_[r].next;
          switch (Cross(p, pEnd, r, rEnd)) {
            case Crossing::kDegenerate:
              return Attempt::kDegenerate;
            case Crossing::kInserted:
              found = true;
              break;
            case Crossing::kNone:
              break;
          }
          // Past the vertex just inserted: the edge's other part lies on the same line.
          r = rEnd;
        } while (r != first);
      }
    }
    return Attempt::kDone;
  }

  // Even-odd test of the ring's first vertex against all rings of `operand` (ray towards +x).
  bool Inside(int vertex, const Operand& operand) const {
    const double xp = vertices_[vertex].x;
    const double zp = vertices_[vertex].z;
    bool inside = false;
    for (int first : operand.rings) {
      int v = first;
      do {
        const BooleanVertex& p = vertices_[v];
        const BooleanVertex& q = vertices_[p.next];
        if ((p.z >= zp) != (q.z >= zp)) {
          if ((p.x >= xp) != (q.x >= xp)) {
            if (xp <= q.x - (p.x - q.x) * (q.z - zp) / (p.z - q.z)) inside = !inside;
          } else if (p.x >= xp) {
            inside = !inside;
          }
        }
        v = p.next;
      } while (v != first);
    }
    return inside;
  }

  // Splits the operands' curves at the crossings, sets the entry flags and traces the result
  // outlines into `out`. False when the traversal meets a used vertex.
  bool Trace(bool e, bool j, std::vector<std::unique_ptr<Curve>>& out) {
    // Which side of the other operand each ring starts on, judged on the full tessellation.
    for (Operand* operand : {&a, &b}) {
      const Operand& other = operand == &a ? b : a;
      for (int first : operand->rings) vertices_[first].startsInside = Inside(first, other);
    }
    for (Operand* operand : {&a, &b}) {
      for (int first : operand->rings) {
        ThinRing(first);
        if (!SplitAtCrossings(first)) return false;
      }
    }
    SetEntryFlags(a, operation_ == kBooleanIntersect ? !e : e);
    SetEntryFlags(b, operation_ == kBooleanAdd ? j : !j);

    // A's other rings first, then its first ring.
    std::vector<int> order(a.rings.begin() + 1, a.rings.end());
    order.push_back(a.rings.front());
    for (int first : order) {
      int v = first;
      do {
        if (vertices_[v].crossing && !vertices_[v].used) {
          std::unique_ptr<Curve> curve = TraceFrom(v);
          if (!curve) return false;
          out.push_back(std::move(curve));
        }
        v = vertices_[v].next;
      } while (v != first);
    }

    // Rings that cross nothing are kept whole where the operation keeps their side.
    for (Operand* operand : {&a, &b}) {
      const bool isA = operand == &a;
      for (int first : operand->rings) {
        if (HasCrossing(first)) continue;
        const bool inside = vertices_[first].startsInside;
        bool keep = false;
        switch (operation_) {
          case kBooleanAdd:
            keep = !inside;
            break;
          case kBooleanSubtract:
            keep = isA ? !inside : inside;
            break;
          default:
            keep = inside;
            break;
        }
        if (keep) out.push_back(WholeRing(first));
      }
    }
    return true;
  }

 private:
  enum class Crossing { kNone, kInserted, kDegenerate };

  int NewVertex(const BooleanVertex& v) {
    vertices_.push_back(v);
    return static_cast<int>(vertices_.size()) - 1;
  }

  void InsertAfter(int after, int v) {
    const int next = vertices_[after].next;
    vertices_[v].previous = after;
    vertices_[v].next = next;
    vertices_[after].next = v;
    vertices_[next].previous = v;
  }

  void Unlink(int v) {
    const int previous = vertices_[v].previous;
    const int next = vertices_[v].next;
    vertices_[previous].next = next;
    vertices_[next].previous = previous;
  }

  int BuildRing(Curve& curve) {
    std::vector<Point3> points;
    std::vector<PolylineVertexInfo> info;
    curve.Tessellate(points, false, &info, Curve::kNoValue, 0, kSegmentSteps);
    size_t i = 0;
    const auto near = [&](size_t p, size_t q) {
      const Point3 d = points[q] - points[p];
      return Dot(d, d) < kDuplicateDistance2;
    };
    const auto erase = [&](size_t k) {
      points.erase(points.begin() + static_cast<std::ptrdiff_t>(k));
      info.erase(info.begin() + static_cast<std::ptrdiff_t>(k));
    };
    while (points.size() >= 3 && i + 1 < points.size()) {
      if (!near(i, i + 1)) {
        ++i;
      } else if (info[i + 1].t == 0.0f && info[i].t != 0.0f) {
        // Control points stay exact: a corner touching the other outline must be found
        // there, not on a chamfer cut short of it.
        erase(i);
        if (i > 0) --i;
      } else {
        erase(i + 1);
      }
    }
    if (points.size() > 2 && near(points.size() - 1, 0)) {
      points.pop_back();
      info.pop_back();
    }
    if (points.size() < 2) return -1;
    const int first = static_cast<int>(vertices_.size());
    const int n = static_cast<int>(points.size());
    for (int k = 0; k < n; ++k) {
      BooleanVertex v;
      v.x = points[k].x;
      v.z = points[k].z;
      v.curve = &curve;
      v.segment = info[k].sourceId;
      v.t = info[k].t;
      v.next = first + (k + 1) % n;
      v.previous = first + (k + n - 1) % n;
      vertices_.push_back(v);
    }
    return first;
  }

  // A crossing vertex at `s` along the edge from `from` to `to`, on from's curve and segment
  // (its t interpolated within the segment).
  BooleanVertex CrossingOn(int from, int to, double s) const {
    const BooleanVertex& p = vertices_[from];
    const BooleanVertex& q = vertices_[to];
    BooleanVertex v;
    v.x = p.x + (q.x - p.x) * s;
    v.z = p.z + (q.z - p.z) * s;
    v.curve = p.curve;
    v.segment = p.segment;
    const double end = q.curve == p.curve && q.segment == p.segment ? q.t : 1.0;
    v.t = p.t + (end - p.t) * s;
    v.crossing = true;
    v.alpha = s;
    return v;
  }

  Crossing Cross(int p, int pEnd, int r, int rEnd) {
    const BooleanVertex& P = vertices_[p];
    const BooleanVertex& P2 = vertices_[pEnd];
    const BooleanVertex& R = vertices_[r];
    const BooleanVertex& R2 = vertices_[rEnd];
    const double d1x = P2.x - P.x, d1z = P2.z - P.z;
    const double d2x = R2.x - R.x, d2z = R2.z - R.z;
    const double det = d1x * d2z - d1z * d2x;
    if (det == 0.0) return Crossing::kNone;
    const double wx = R.x - P.x, wz = R.z - P.z;
    const double s = (wx * d2z - wz * d2x) / det;
    const double u = (wx * d1z - wz * d1x) / det;
    const auto within = [](double v) {
      return v > -kEdgeEndTolerance && v < 1.0 + kEdgeEndTolerance;
    };
    if (!within(s) || !within(u)) return Crossing::kNone;
    const auto atEnd = [](double v) {
      return std::abs(v) <= kEdgeEndTolerance || std::abs(v - 1.0) <= kEdgeEndTolerance;
    };
    if (atEnd(s) || atEnd(u)) return Crossing::kDegenerate;

    const int va = NewVertex(CrossingOn(p, pEnd, s));
    const int vb = NewVertex(CrossingOn(r, rEnd, u));
    vertices_[va].neighbour = vb;
    vertices_[vb].neighbour = va;
    // Crossings found earlier on this edge of A keep their order along it.
    int after = p;
    while (vertices_[after].next != pEnd && vertices_[vertices_[after].next].alpha <= s) {
      after = vertices_[after].next;
    }
    InsertAfter(after, va);
    InsertAfter(r, vb);
    return Crossing::kInserted;
  }

  // Keeps of each run of vertices on one segment only its first vertex and its crossings; a
  // remaining plain vertex then stands for the control point that starts its segment.
  void ThinRing(int first) {
    int v = vertices_[first].next;
    int runStart = first;
    while (v != first) {
      const int next = vertices_[v].next;
      const BooleanVertex& vertex = vertices_[v];
      const BooleanVertex& start = vertices_[runStart];
      if (vertex.curve == start.curve && vertex.segment == start.segment) {
        if (!vertex.crossing) Unlink(v);
      } else {
        runStart = v;
      }
      v = next;
    }
  }

  // Inserts a control point into the curve at every crossing of the ring, in ring order, and
  // keeps the other vertices' segments and parameters pointing at the same places.
  bool SplitAtCrossings(int first) {
    int v = first;
    do {
      BooleanVertex& x = vertices_[v];
      if (x.crossing) {
        const int old = x.segment;
        const double tx = x.t;
        const int inserted =
            x.curve->SplitSegment(old, static_cast<float>(tx), -1, false, nullptr, nullptr);
        if (inserted < 0) return false;
        // The vertices after it on the old segment now lie on the new one.
        std::vector<int> after;
        for (int w = vertices_[v].next; w != first && vertices_[w].segment == old;
             w = vertices_[w].next) {
          after.push_back(w);
        }
        int w = first;
        do {
          if (w != v && std::find(after.begin(), after.end(), w) == after.end() &&
              vertices_[w].segment >= inserted) {
            ++vertices_[w].segment;
          }
          w = vertices_[w].next;
        } while (w != first);
        const double divisor = 1.0 - tx == 0.0 ? 1.0 : 1.0 - tx;
        for (int k : after) {
          vertices_[k].segment = inserted;
          vertices_[k].t = std::clamp((vertices_[k].t - tx) / divisor, 0.0, 1.0);
        }
        vertices_[v].segment = inserted;
        vertices_[v].t = 0.0;
      }
      v = vertices_[v].next;
    } while (v != first);
    return true;
  }

  // Entry flags alternate along each ring from the flag of its first crossing: for the
  // operand's first ring `firstFlag`, for the others from their own inside test.
  void SetEntryFlags(Operand& operand, bool firstFlag) {
    const bool isA = &operand == &a;
    for (size_t r = 0; r < operand.rings.size(); ++r) {
      const int first = operand.rings[r];
      bool flag = firstFlag;
      if (r > 0) {
        const bool g = vertices_[first].startsInside;
        flag =
            isA ? (operation_ == kBooleanIntersect ? !g : g) : (operation_ == kBooleanAdd ? g : !g);
      }
      int v = first;
      do {
        if (vertices_[v].crossing) {
          vertices_[v].entry = flag;
          flag = !flag;
        }
        v = vertices_[v].next;
      } while (v != first);
    }
  }

  bool HasCrossing(int first) const {
    int v = first;
    do {
      if (vertices_[v].crossing) return true;
      v = vertices_[v].next;
    } while (v != first);
    return false;
  }

  const CurvePoint& ControlPoint(const BooleanVertex& v) const {
    return v.curve->points[static_cast<size_t>(v.segment)];
  }

  // The result point at crossing p: at the control point inserted there, leaving along p's
  // curve and arriving along its twin's (or the other way round when p's flag is clear).
  CurvePoint CrossingPoint(int p) const {
    const BooleanVertex& vp = vertices_[p];
    const BooleanVertex& vq = vertices_[vp.neighbour];
    const CurvePoint& own = ControlPoint(vp);
    const CurvePoint& twin = ControlPoint(vq);
    const Point3& twinHandle = vq.entry ? twin.handleOut : twin.handleIn;
    CurvePoint point;
    point.position = own.position;
    point.type = CurvePoint::kFreeCubic;
    point.id = 0;
    if (vp.entry) {
      point.handleOut = own.handleOut;
      point.handleIn = twinHandle;
    } else {
      point.handleIn = own.handleIn;
      point.handleOut = twinHandle;
    }
    return point;
  }

  // One result outline from crossing `start`, switching rings at every crossing; null when a
  // used vertex has to be left again.
  std::unique_ptr<Curve> TraceFrom(int start) {
    CurvePointList points;
    CurvePoint first = CrossingPoint(start);
    if (!vertices_[start].entry) std::swap(first.handleIn, first.handleOut);
    points.push_back(first);
    int current = start;
    while (true) {
      if (vertices_[current].used) return nullptr;
      const bool forward = vertices_[current].entry;
      const auto step = [&](int v) { return forward ? vertices_[v].next : vertices_[v].previous; };
      int v = step(current);
      while (!vertices_[v].crossing) {
        CurvePoint point = ControlPoint(vertices_[v]);
        if (!forward) std::swap(point.handleIn, point.handleOut);
        points.push_back(point);
        v = step(v);
      }
      CurvePoint reached = CrossingPoint(v);
      if (!forward) std::swap(reached.handleIn, reached.handleOut);
      points.push_back(reached);
      vertices_[current].used = true;
      vertices_[v].used = true;
      current = vertices_[v].neighbour;
      if (current == start) break;
    }
    points.pop_back();
    auto curve = std::make_unique<Curve>();
    curve->points = std::move(points);
    curve->closed = true;
    curve->SetWinding(1);
    curve->nextId = curve->GetMaxPointId() + 1;
    curve->MergeClosePoints(kMergeDistance, nullptr);
    return curve;
  }

  std::unique_ptr<Curve> WholeRing(int first) const {
    auto curve = std::make_unique<Curve>();
    int v = first;
    do {
      curve->points.push_back(ControlPoint(vertices_[v]));
      v = vertices_[v].next;
    } while (v != first);
    curve->closed = true;
    curve->SetWinding(1);
    curve->nextId = curve->GetMaxPointId() + 1;
    return curve;
  }

  int32_t operation_;
  std::vector<BooleanVertex> vertices_;
};

// Every curve of the shape copied, placed by the matrix and made of cubic points (holes are
// converted the other way round, as they run).
bool PrepareOperand(Operand& operand, const Shape& shape, const Matrix* matrix) {
  CopyCurves(operand.copies, shape.curves);
  if (operand.copies.empty()) return false;
  for (size_t i = 0; i < operand.copies.size(); ++i) {
    Curve& curve = *operand.copies[i];
    if (!curve.closed || curve.points.size() < 2) return false;
    if (matrix != nullptr) curve.Transform(*matrix);
    if (i == 0) {
      curve.ConvertToCubic();
    } else {
      curve.Reverse(false);
      curve.ConvertToCubic();
      curve.Reverse(false);
    }
  }
  return true;
}

// Per data slot 1 when more than half of the shape's points hold 1 there, else 0.
void MajorityData(const CurveList& curves, float out[CurvePoint::kDataCount]) {
  int total = 0;
  int ones[CurvePoint::kDataCount] = {};
  for (const Curve* curve : curves.curves) {
    for (const CurvePoint& p : curve->points) {
      ++total;
      for (int k = 0; k < CurvePoint::kDataCount; ++k) {
        if (std::abs(p.data[k] - 1.0f) <= 1e-5f) ++ones[k];
      }
    }
  }
  for (int k = 0; k < CurvePoint::kDataCount; ++k) out[k] = ones[k] > total / 2 ? 1.0f : 0.0f;
}

void MoveAll(CurveList& from, std::vector<std::unique_ptr<Curve>>& to) {
  for (Curve* curve : from.curves) to.emplace_back(curve);
  from.curves.clear();
}

// Fresh ids, groups of an outline and its holes, windings and the common data values.
void Finish(std::vector<std::unique_ptr<Curve>>& result, const Shape& a, const Shape& b,
            const float data[CurvePoint::kDataCount], std::vector<CurveList>& groups) {
  int32_t id = Curve::kFirstId;
  for (const Shape* shape : {&a, &b}) {
    for (const Curve* curve : shape->curves.curves) id = std::max(id, curve->GetMaxPointId());
  }
  CurveList all;
  for (std::unique_ptr<Curve>& curve : result) {
    for (CurvePoint& p : curve->points) p.id = ++id;
    curve->nextId = id + 1;
    if (curve->points.size() >= 2) all.curves.push_back(curve.release());
  }
  result.clear();
  std::vector<CurveList> split;
  all.SplitIntoOutlines(split);
  for (CurveList& group : split) {
    group.ownsCurves = true;
    for (size_t i = 0; i < group.size(); ++i) {
      Curve& curve = *group[i];
      curve.SetWinding(i == 0 ? 1 : 0);
      curve.UpdateTypesFromHandles();
      for (CurvePoint& p : curve.points) std::copy(data, data + CurvePoint::kDataCount, p.data);
    }
    groups.push_back(std::move(group));
  }
}

}  // namespace

bool OutlineBoolean(BooleanContext& context, std::vector<CurveList>& groups, const Shape& a,
                    const Shape& b, int32_t operation, const Matrix* matrixA,
                    const Matrix* matrixB) {
  CALDRIX_CHECK_RETURN(operation >= kBooleanAdd && operation <= kBooleanIntersect, false);
  context.operation = operation;
  BooleanWork work(operation);
  if (!PrepareOperand(work.a, a, matrixA) || !PrepareOperand(work.b, b, matrixB)) return false;
  float data[CurvePoint::kDataCount];
  MajorityData(work.a.copies, data);

  std::vector<std::unique_ptr<Curve>> result;
  bool found = false;
  for (int attempt = 0;; ++attempt) {
    if (!work.BuildRings()) return false;
    if (work.FindCrossings(found) == Attempt::kDone) break;
    if (attempt + 1 == kAttempts) return false;
    // A crossing on a vertex: move the first outline a little and search again.
    Matrix shift;
    shift.TranslateXYZ(kRetryShift, 0.0f, kRetryShift);
    for (Curve* curve : work.a.copies.curves) curve->Transform(shift);
  }

  const bool e = work.Inside(work.a.rings.front(), work.b);
  const bool j = work.Inside(work.b.rings.front(), work.a);
  if (!found) {
    // The result is chosen whole: which operand lies in the other decides.
    bool keepA = false;
    bool keepB = false;
    switch (operation) {
      case kBooleanAdd:
        keepA = !e;
        keepB = e || !j;
        break;
      case kBooleanSubtract:
        keepA = !e;
        keepB = !e && j;
        break;
      default:
        keepA = e;
        keepB = !e && j;
        break;
    }
    if (keepA) MoveAll(work.a.copies, result);
    if (keepB) MoveAll(work.b.copies, result);
    Finish(result, a, b, data, groups);
    return true;
  }

  if (!work.Trace(e, j, result) || result.empty()) return false;
  Finish(result, a, b, data, groups);
  return true;
}

}  // namespace caldrix

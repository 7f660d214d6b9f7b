#include "walls/fencebays.h"

#include <algorithm>
#include <cmath>

#include "scene/groundheight.h"

namespace caldrix {

namespace {

float PlanDistance(const Point3& a, const Point3& b) { return std::hypot(b.x - a.x, b.z - a.z); }

Point3 Lerp(const Point3& a, const Point3& b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

}  // namespace

float FenceBuildContext::HeightAt(float x, float y, float z) const {
  float height = y;
  if (!absolute) height = ground ? ground(x, z) : ProbeGroundHeight({x, 0.0f, z});
  return std::max(height, baseHeight);
}

void SortGateOpenings(std::vector<GateOpeningEdge>& edges) {
  std::sort(edges.begin(), edges.end(), [](const GateOpeningEdge& a, const GateOpeningEdge& b) {
    return a.segment != b.segment ? a.segment < b.segment : a.fraction < b.fraction;
  });
}

void InsertGateOpenings(const std::vector<FenceGateSpan>& gates, std::vector<Point3>& points,
                        std::vector<uint8_t>& flags) {
  const int32_t n = static_cast<int32_t>(points.size());
  std::vector<GateOpeningEdge> edges;
  for (const FenceGateSpan& gate : gates) {
    if (gate.segment < 0 || gate.segment >= n || n < 2) continue;
    const Point3& a = points[static_cast<size_t>(gate.segment)];
    const Point3& b = points[static_cast<size_t>((gate.segment + 1) % n)];
    const float h = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) +
                              (b.z - a.z) * (b.z - a.z));
    if (!(h >= kFenceSmallestGateSegment)) continue;
    const float w = (gate.width + kFencePostWidth) / h * 0.5f;
    edges.push_back({gate.segment, std::clamp(gate.dist - w, 0.0f, 1.0f)});
    edges.push_back({gate.segment, std::clamp(gate.dist + w, 0.0f, 1.0f)});
  }
  flags.assign(points.size(), 0);
  if (edges.empty()) return;
  SortGateOpenings(edges);
  std::vector<Point3> out;
  std::vector<uint8_t> outFlags;
  size_t next = 0;
  for (int32_t j = 0; j < n; ++j) {
    out.push_back(points[static_cast<size_t>(j)]);
    outFlags.push_back(0);
    uint8_t flag = 1;
    bool any = false;
    for (; next < edges.size() && edges[next].segment == j; ++next) {
      const Point3& a = points[static_cast<size_t>(j)];
      const Point3& b = points[static_cast<size_t>((j + 1) % n)];
      out.push_back(Lerp(a, b, edges[next].fraction));
      outFlags.push_back(flag);
      flag = flag ? 0 : 1;
      any = true;
    }
    if (any) outFlags.back() = 0;
  }
  points = std::move(out);
  flags = std::move(outFlags);
}

float GetBayStepHeight(const FenceBuildContext& context, const Point3& start, const Point3& end) {
  const float d = PlanDistance(start, end);
  if (!(d > 0.0f)) return end.y;
  float highest = end.y;
  for (float s = 0.0f; s < d; s += 1.0f) {
    const Point3 p = Lerp(start, end, s / d);
    highest = std::max(highest, context.HeightAt(p.x, start.y, p.z));
  }
  return highest;
}

void SplitFenceBays(const FenceBuildContext& context, const std::vector<Point3>& points,
                    std::vector<FenceBay>& bays, float postSpacing, bool stepped, bool closed,
                    const std::vector<uint8_t>& flags) {
  bays.clear();
  const size_t n = points.size();
  if (n < 2) return;
  postSpacing = std::max(postSpacing, kFenceSmallestPostSpacing);
  auto flagOf = [&flags](size_t i) { return i < flags.size() && flags[i] != 0; };
  auto stepOf = [&](const Point3& a, const Point3& b) {
    return stepped ? GetBayStepHeight(context, a, b) : 0.0f;
  };
  Point3 start = points[0];
  start.y = context.HeightAt(start.x, start.y, start.z);
  size_t e = 1;
  size_t k = 1;
  while (closed ? e <= n : e < n) {
    const size_t targetIndex = e == n ? 0 : k;
    const Point3& target = points[targetIndex];
    const bool gate = flagOf(k - 1);
    const float d = PlanDistance(start, target);
    if (d > kFenceSmallestPiece) {
      const float piece = gate ? d : std::min(d, postSpacing);
      Point3 end = Lerp(start, target, piece / d);
      end.y = context.HeightAt(end.x, end.y, end.z);
      bays.push_back({start, end, stepOf(start, end), gate});
      start = end;
      // A gate wider than the post spacing reaches its target without advancing; the next
      // step then stands on it.
      if (postSpacing >= d) {
        ++e;
        ++k;
      }
      continue;
    }
    // A short piece before an opening still gets its bay, so that posts stand on the
    // opening's edges; one already there (d = 0) needs none.
    if (d > 0.0f && flagOf(targetIndex)) {
      Point3 end = target;
      end.y = context.HeightAt(end.x, end.y, end.z);
      bays.push_back({start, end, stepOf(start, end), gate});
      start = end;
    }
    ++e;
    ++k;
  }
}

int32_t CountFencePosts(const std::vector<FenceBay>& bays, bool closed) {
  if (bays.empty()) return 0;
  const int32_t starts = static_cast<int32_t>(bays.size());
  return closed && !bays.back().gateOpening ? starts : starts + 1;
}

float MeasureFenceLength(const std::vector<FenceBay>& bays) {
  double length = 0.0;
  for (const FenceBay& bay : bays)
    if (!bay.gateOpening) length += PlanDistance(bay.start, bay.end);
  return static_cast<float>(length);
}

FenceBoardLayout LayFenceBoards(float bayLength, float boardWidth, float boardSpacing) {
  FenceBoardLayout layout;
  const float usable = bayLength - kFencePostWidth;
  if (!(usable > 0.0f) || !(boardWidth + boardSpacing > 0.0f)) return layout;
  const float count =
      std::floor((bayLength - boardSpacing - kFencePostWidth) / (boardWidth + boardSpacing));
  if (!(count >= 1.0f)) return layout;
  layout.count = static_cast<int32_t>(std::min(count, 1.0e6f));
  layout.gap = (usable - static_cast<float>(layout.count) * boardWidth) /
               static_cast<float>(layout.count + 1);
  layout.first = layout.gap / usable + kFencePostHalfWidth / bayLength;
  layout.step = (layout.gap + boardWidth) / bayLength;
  return layout;
}

}  // namespace caldrix

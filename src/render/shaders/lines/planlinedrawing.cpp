/*
 * Turns plan overlays such as frames, bands, thin lines, arrows and markers into vertex batches
 * and queues them on interface shaders. The building functions only compute geometry and hand it
 * to a sink or return it; the drawing functions read the current pass and supply sinks that end in
 * the queue helpers. A wide world line passes from projection and clipping to strip building and
 * then to the band shader, while a thin line stays in world space and is only split into batches.
 * Scratch vectors are kept per thread and reused, so a sink must finish with its data before
 * returning and must not re-enter the function that called it.
 */
#include "render/shaders/lines/planlinedrawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/curves/arcs.h"
#include "foundation/math/angles.h"
#include "foundation/math/projection.h"
#include "foundation/polylines/polylineclean.h"
#include "outline/polygonclip.h"
#include "render/device/buffermgr.h"
#include "render/device/device.h"
#include "render/device/renderpass.h"
#include "render/shaders/interface/overlayshaders.h"
#include "render/shaders/lines/lineshaders.h"
#include "render/shaders/shadertable.h"
#include "render/textures/texture.h"

namespace caldrix {

namespace {

// The fixed interface shaders of the shader table these lines are drawn with.
constexpr int kPlanPolygonShader = 67;
constexpr int kPlanStripShader = 69;
constexpr int kPlanBandShader = 70;
constexpr int kPlanFrameShader = 71;
constexpr int kHighlightLineTexture = 15;
constexpr uint32_t kPlanLineWhite = 0xFFFFFFFFu;
// Drawn translucent: the high byte 0xC8 gives an alpha of 200 / 255, about 0.78, over a grey of
// 120 / 255.
constexpr uint32_t kFrameShadowColour = 0xC8787878u;
// Points nearer than this (pixels, squared) to the previous one add nothing to a band.
constexpr double kMinSpacing2 = 0.1 * 0.1;
// Joins turning up to 10 degrees are left unmitred; beyond the reversal limit of 151.93
// degrees the outer side is cut off kSharpExtension past the corner instead of growing into a
// long spike. Both as the cosines of the turn, which the joins compare without trigonometry.
constexpr double kStraightTurnCos = 0.98480775301220800;   // cos 10°
constexpr double kReversalTurnCos = -0.88237336633065610;  // cos 151.93°
// Fixed in pixels whatever the band's width. At the reversal limit tan(turn / 2) is about 4, so
// the miter of a 4 px band (half width 2) reaches about 8 px, the same as this cut.
constexpr float kSharpExtension = 8.0f;
// Room for the largest join (eight vertices) and the square end, with margin.
constexpr size_t kJoinReserve = 12;
constexpr float kMinRubberSide = 4.0f;

// Starts at 0, so unhighlighted selection frames are left out until a count of 2 or more is set.
int drawSelectionCount = 0;

struct Dir {
  double x = 0.0;
  double y = 0.0;
};

// Returns the zero direction when the points coincide or the length is NaN, which the negated
// comparison also catches, so there is no division by zero.
Dir UnitBetween(const Point2& from, const Point2& to) {
  const double dx = static_cast<double>(to.x) - from.x;
  const double dy = static_cast<double>(to.y) - from.y;
  const double length = std::sqrt(dx * dx + dy * dy);
  if (!(length > 0.0)) return {};
  return {dx / length, dy / length};
}

double SegmentLength(const Point2& a, const Point2& b) {
  const double dx = static_cast<double>(b.x) - a.x;
  const double dy = static_cast<double>(b.y) - a.y;
  return std::sqrt(dx * dx + dy * dy);
}

double Distance2(const Point2& a, const Point2& b) {
  const double dx = static_cast<double>(b.x) - a.x;
  const double dy = static_cast<double>(b.y) - a.y;
  return dx * dx + dy * dy;
}

// Collects strip vertices in a fixed batch and hands full batches on, each next batch
// starting with the last two vertices of the one before.
class StripBatch {
 public:
  explicit StripBatch(const ScreenStripSink& sink) : sink_(sink) {}

  // Must run before each join or end, because Add does no bounds check of its own. With 490
  // vertices held, 490 + 12 exceeds 500, so the batch goes out and its last two vertices become
  // the first two of the next. Joins add vertices in pairs, so the count stays even and both the v
  // = 0, v = 1 alternation and the strip's winding carry over the break.
  void MakeRoomForJoin() {
    if (count_ + kJoinReserve <= kLineBatchVertices) return;
    // The sink must use or copy the vertices before it returns, since the same array is
    // overwritten right after.
    sink_(vertices_.data(), count_);
    vertices_[0] = vertices_[count_ - 2];
    vertices_[1] = vertices_[count_ - 1];
    count_ = 2;
  }
  void Add(double x, double y, float v, double u) {
    vertices_[count_++] = {static_cast<float>(x), static_cast<float>(y), v, static_cast<float>(u)};
  }
  void Finish() {
    // Two vertices make no triangle; that count is left when nothing follows the pair carried over
    // from the last full batch.
    if (count_ > 2) sink_(vertices_.data(), count_);
  }

 private:
  // Held by reference, so the sink has to outlive the batch; BuildScreenWideStrip keeps both
  // within one call.
  const ScreenStripSink& sink_;
  std::array<ScreenLineVertex, kLineBatchVertices> vertices_;
  size_t count_ = 0;
};

// The vertices of the join at `p` between the incoming and outgoing unit directions.
void AddJoin(StripBatch& out, const Point2& p, const Dir& di, const Dir& dout, double h, double u) {
  const double ax = p.x - di.y * h, ay = p.y + di.x * h;  // P + ni·h
  const double bx = p.x + di.y * h, by = p.y - di.x * h;  // P − ni·h
  const double cx = p.x - dout.y * h, cy = p.y + dout.x * h;
  const double dx = p.x + dout.y * h, dy = p.y - dout.x * h;
  // Rounding can push the dot product of two unit vectors slightly past 1; the clamp keeps the
  // comparisons and the miter's divisor in range.
  const double turnCos = std::clamp(di.x * dout.x + di.y * dout.y, -1.0, 1.0);
  // Negative when the line turns towards the normal (-dy, dx), the v = 0 edge, which then is the
  // inner side of the corner. An exact reversal gives 0 and takes the non-negative branch.
  const double side = di.y * dout.x - di.x * dout.y;
  // One pair square to the incoming direction serves both segments; at up to 10 degrees the
  // outgoing edge is off by too little to show.
  if (turnCos >= kStraightTurnCos) {
    out.Add(ax, ay, 0, u);
    out.Add(bx, by, 1, u);
    return;
  }
  const double e = kSharpExtension;
  if (turnCos < kReversalTurnCos) {
    // The inner corner is repeated as a pivot between the outer points, so the strip fans around
    // it: out past the corner along the incoming edge, across the cut, and back to the start of
    // the outgoing edge. The repeats also keep v alternating and add only triangles without area
    // where a vertex recurs.
    if (side < 0) {
      out.Add(ax, ay, 0, u);
      out.Add(bx, by, 1, u);
      out.Add(ax, ay, 0, u);
      // The outer edge overshoots the corner by e, so u runs on by e to keep the picture
      // unstretched; the matching point on the outgoing edge lies e before its start and takes u -
      // e.
      out.Add(bx + di.x * e, by + di.y * e, 1, u + e);
      out.Add(ax, ay, 0, u);
      out.Add(dx - dout.x * e, dy - dout.y * e, 1, u - e);
    } else {
      out.Add(ax, ay, 0, u);
      out.Add(bx, by, 1, u);
      out.Add(ax + di.x * e, ay + di.y * e, 0, u + e);
      out.Add(bx, by, 1, u);
      out.Add(cx - dout.x * e, cy - dout.y * e, 0, u - e);
      out.Add(bx, by, 1, u);
    }
    out.Add(cx, cy, 0, u);
    out.Add(dx, dy, 1, u);
    return;
  }
  // Both sides at the miter points of the offset edges, each twice: with the u of its
  // projection on the incoming and on the outgoing centre line.
  // tan(a / 2) = sin a / (1 + cos a), with sin a = |side| for unit directions.
  const double o = std::fabs(side) / (1.0 + turnCos) * h;
  const double s = side < 0 ? -1.0 : 1.0;
  // Going from (1, 0) to (0, 1) at P = (10, 0) with h = 2, side is -1 and o is 2: the v = 0 point
  // moves back from (10, 2) to (8, 2) and the v = 1 point forward from (10, -2) to (12, -2), which
  // are the inner and outer corners of the bend.
  const double mx = ax + s * di.x * o, my = ay + s * di.y * o;
  const double nx = bx - s * di.x * o, ny = by - s * di.y * o;
  // In that example (8, 2) lies 2 before the corner on the incoming line but 2 past it on the
  // outgoing one, so it is sent first with u - 2 and then with u + 2. Sending it once would skew
  // the picture along one of the segments.
  out.Add(mx, my, 0, u + s * o);
  out.Add(nx, ny, 1, u - s * o);
  out.Add(mx, my, 0, u - s * o);
  out.Add(nx, ny, 1, u + s * o);
}

// The points kept after dropping those within 0.1 of the previously kept one (per thread,
// reused, so that drawing allocates nothing once it has grown).
const std::vector<Point2>& ThinPoints(const Point2* points, size_t count, bool closed) {
  thread_local std::vector<Point2> kept;
  kept.clear();
  if (count == 0) return kept;
  size_t first = 0;
  if (!closed) {
    kept.push_back(points[0]);
    first = 1;
  }
  // A closed line compares its first point with its last, so a list that repeats the start, such
  // as A B C D A, loses the leading A and keeps B C D A. Without this the closing segment would
  // have no length and no direction.
  Point2 last = closed ? points[count - 1] : points[0];
  for (size_t i = first; i < count; ++i) {
    if (Distance2(points[i], last) < kMinSpacing2) continue;
    kept.push_back(points[i]);
    last = points[i];
  }
  return kept;
}

// Points are row vectors here: the translation sits in the matrix's fourth row, and w is kept for
// clipping before any division.
Float4 ToClip(const Matrix& m, const Point3& p) {
  return {p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0],
          p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1],
          p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2],
          p.x * m.m[0][3] + p.y * m.m[1][3] + p.z * m.m[2][3] + m.m[3][3]};
}

// Divides by w, so it is meant for points already found or clipped inside the view volume.
// Clip-space y points up and pixel y down, hence the flip: y / w = 1 lands on the top edge,
// view.y.
Point2 ToPixels(const Float4& c, const ViewRect& view) {
  return {(c.x / c.w + 1.0f) * (view.width * 0.5f) + view.x,
          (1.0f - c.y / c.w) * (view.height * 0.5f) + view.y};
}

Float4 ByteColour(uint32_t packed) {
  auto channel = [&](int shift) { return static_cast<float>((packed >> shift) & 0xFF) / 255.0f; };
  return {channel(0), channel(8), channel(16), channel(24)};
}

// Draws nothing if the device is absent, the table entry is not of the expected shader type, fewer
// than three vertices arrive or the temporary buffer yields no slice. The other queue helpers give
// up in the same way.
void QueueBand(const ScreenLineVertex* vertices, size_t count, const Texture* texture,
               uint32_t colour) {
  RenderDevice* device = Device();
  auto* shader = dynamic_cast<SelLineShader*>(GetShader(kPlanBandShader));
  if (!device || !shader || count < 3) return;
  const TempBufferSlice slice = device->VertexTemporaries().Append(
      vertices, static_cast<uint32_t>(count * sizeof(ScreenLineVertex)));
  if (!slice.buffer) return;
  shader->AddItem(slice, static_cast<uint32_t>(count), texture ? texture->view : nullptr,
                  ByteColour(colour));
}

void QueueStrip(const Point3* vertices, size_t count, uint32_t colour) {
  RenderDevice* device = Device();
  auto* shader = dynamic_cast<LineStripShader*>(GetShader(kPlanStripShader));
  if (!device || !shader || count < 2) return;
  const TempBufferSlice slice =
      device->VertexTemporaries().Append(vertices, static_cast<uint32_t>(count * sizeof(Point3)));
  if (!slice.buffer) return;
  shader->AddItem(slice, static_cast<uint32_t>(count), colour);
}

void QueueTriangle(const std::array<Point3, 3>& triangle, uint32_t colour) {
  RenderDevice* device = Device();
  auto* shader = dynamic_cast<PolyUIShader*>(GetShader(kPlanPolygonShader));
  if (!device || !shader) return;
  static constexpr uint32_t kIndices[3] = {0, 1, 2};
  const TempBufferSlice vertices = device->VertexTemporaries().Append(
      triangle.data(), static_cast<uint32_t>(sizeof(Point3) * triangle.size()));
  const TempBufferSlice indices = device->IndexTemporaries().Append(kIndices, sizeof(kIndices));
  if (!vertices.buffer || !indices.buffer) return;
  shader->AddItem(vertices, indices, 3, colour);
}

// The frame strip as the interface line shader takes it: clip-space positions.
void QueuePlanFrame(const std::array<FrameVertex, 13>& frame, const ViewRect& view,
                    uint32_t colour) {
  RenderDevice* device = Device();
  auto* shader = dynamic_cast<LineUIShader*>(GetShader(kPlanFrameShader));
  // The negated comparisons turn away zero, negative and NaN sizes, since the conversion below
  // divides by both.
  if (!device || !shader || !(view.width > 0.0f) || !(view.height > 0.0f)) return;
  std::array<Float4, 13> clip;
  for (size_t i = 0; i < frame.size(); ++i) {
    // The inverse of ToPixels with w = 1: in a view 800 wide starting at x = 100, pixel 300
    // becomes 200 / 800 * 2 - 1 = -0.5.
    clip[i] = {(frame[i].x - view.x) / view.width * 2.0f - 1.0f,
               1.0f - (frame[i].y - view.y) / view.height * 2.0f, 0.0f, 1.0f};
  }
  const TempBufferSlice slice =
      device->VertexTemporaries().Append(clip.data(), static_cast<uint32_t>(sizeof(clip)));
  if (!slice.buffer) return;
  shader->QueueLine(slice, static_cast<int32_t>(clip.size()), colour);
}

const Texture* PlanLineTexture(bool highlighted) {
  return GetDefaultTexture(highlighted ? kHighlightLineTexture : kSelLineTexture);
}

}  // namespace

// ---- Building ---------------------------------------------------------------------------------

Box2 SnapRectToPixelCentres(const Box2& rect) {
  auto snap = [](float value) { return std::floor(value) + 0.5f; };
  Box2 out;
  out.minX = snap(rect.minX);
  out.minY = snap(rect.minY);
  out.maxX = snap(rect.maxX);
  out.maxY = snap(rect.maxY);
  return out;
}

// Each side is split a sixth in from both ends, so the corner value falls from 1 to 0 there and
// stays 0 between. A side of 60 px fades over 10 px at each end and is plain for the middle 40.
std::array<FrameVertex, 13> BuildSelectionFrame(const Box2& r) {
  const float dx = (r.maxX - r.minX) / 6.0f;
  const float dy = (r.maxY - r.minY) / 6.0f;
  return {{{r.minX, r.minY, 0, 1},
           {r.minX + dx, r.minY, 0, 0},
           {r.maxX - dx, r.minY, 0, 0},
           {r.maxX, r.minY, 0, 1},
           {r.maxX, r.minY + dy, 0, 0},
           {r.maxX, r.maxY - dy, 0, 0},
           {r.maxX, r.maxY, 0, 1},
           {r.maxX - dx, r.maxY, 0, 0},
           {r.minX + dx, r.maxY, 0, 0},
           {r.minX, r.maxY, 0, 1},
           {r.minX, r.maxY - dy, 0, 0},
           {r.minX, r.minY + dy, 0, 0},
           // One pixel up, so that the strip closes over the first corner's pixel.
           {r.minX, r.minY - 1.0f, 0, 1}}};
}

// Finds the outer vertices by exact float comparison, which works because BuildSelectionFrame
// copied these coordinates unchanged; `r` must therefore be the very rectangle the frame was built
// from.
void GrowSelectionFrame(std::array<FrameVertex, 13>& frame, const Box2& r) {
  for (FrameVertex& v : frame) {
    if (v.x == r.minX) v.x -= 1.0f;
    if (v.x == r.maxX) v.x += 1.0f;
    // Less-or-equal, unlike the other sides, so that the closing vertex one pixel above the top
    // edge moves up along with it.
    if (v.y <= r.minY) v.y -= 1.0f;
    if (v.y == r.maxY) v.y += 1.0f;
  }
}

// Leaves `out` untouched when it returns false. A side from 10 to 11 has its middle at 10.5 and
// becomes 8.5 to 12.5; snapping after the widening keeps the 4 px, since both ends share the same
// fraction.
bool RubberBandRect(const Box2& rect, Box2& out) {
  if (rect.IsEmpty()) return false;
  Box2 r = rect;
  if (r.maxX - r.minX < kMinRubberSide) {
    const float middle = (r.minX + r.maxX) * 0.5f;
    r.minX = middle - kMinRubberSide * 0.5f;
    r.maxX = middle + kMinRubberSide * 0.5f;
  }
  if (r.maxY - r.minY < kMinRubberSide) {
    const float middle = (r.minY + r.maxY) * 0.5f;
    r.minY = middle - kMinRubberSide * 0.5f;
    r.maxY = middle + kMinRubberSide * 0.5f;
  }
  out = SnapRectToPixelCentres(r);
  return true;
}

void BuildScreenWideStrip(const Point2* points, size_t count, float width, bool closed,
                          const ScreenStripSink& sink) {
  const std::vector<Point2>& kept = ThinPoints(points, count, closed);
  const size_t n = kept.size();
  if (n < 2) return;
  const double h = width * 0.5;
  // An open line starts with the direction of its first segment, so its first join sees no turn
  // and yields a plain square start. A closed one starts with the direction of the closing
  // segment, so its first corner is mitred like the rest.
  Dir di = closed ? UnitBetween(kept[n - 1], kept[0]) : UnitBetween(kept[0], kept[1]);
  StripBatch out(sink);
  double u = 0.0;
  // A closed band visits its first point again at the end, so that it closes.
  const size_t visits = closed ? n + 1 : n;
  for (size_t k = 0; k < visits; ++k) {
    out.MakeRoomForJoin();
    const Point2& p = kept[k % n];
    if (!closed && k == n - 1) {
      // The square end, flush with the last point.
      out.Add(p.x - di.y * h, p.y + di.x * h, 0, u);
      out.Add(p.x + di.y * h, p.y - di.x * h, 1, u);
      break;
    }
    const Point2& next = kept[(k + 1) % n];
    const Dir dout = UnitBetween(p, next);
    AddJoin(out, p, di, dout, h, u);
    di = dout;
    // Measured along the centre line between kept points, so the picture's repeat does not depend
    // on the band's width.
    u += SegmentLength(p, next);
  }
  out.Finish();
}

// For 600 points in an open line the first batch holds points 0 to 499 and the second points 499
// to 599, which is 101 vertices.
void BuildLineStripBatches(const Point3* points, size_t count, bool closed,
                           const LineStripSink& sink) {
  if (!points || count < 2) return;
  std::array<Point3, kLineBatchVertices> batch;
  size_t filled = 0;
  const size_t total = closed ? count + 1 : count;
  for (size_t i = 0; i < total; ++i) {
    batch[filled++] = points[i % count];
    const bool last = i + 1 == total;
    if (filled == batch.size() || last) {
      sink(batch.data(), filled);
      // Stopping here when the last vertex also fills the batch avoids carrying over a lone
      // vertex; otherwise at least one more point follows, so a batch never has fewer than two.
      if (last) break;
      // The next batch goes on from the last vertex drawn.
      batch[0] = batch[filled - 1];
      filled = 1;
    }
  }
}

void ProjectWidePolyline(const Point3* points, size_t count, bool closed,
                         const Matrix& viewProjection, const ViewRect& view,
                         const std::function<void(const Point2*, size_t, bool)>& sink) {
  if (!points || count == 0) return;
  thread_local std::vector<Float4> clip;
  thread_local std::vector<int> codes;
  thread_local std::vector<Point2> piece;
  clip.resize(count);
  codes.resize(count);
  // Each code has a bit set for a plane the point lies outside of. A bit that survives in `all` is
  // shared by every point, so nothing can be visible; `any` staying 0 means that no point needs
  // clipping.
  int all = ~0;
  int any = 0;
  for (size_t i = 0; i < count; ++i) {
    clip[i] = ToClip(viewProjection, points[i]);
    codes[i] = ClipCode(clip[i]);
    all &= codes[i];
    any |= codes[i];
  }
  if (all != 0) return;
  piece.clear();
  if (any == 0) {
    for (const Float4& c : clip) piece.push_back(ToPixels(c, view));
    sink(piece.data(), piece.size(), closed);
    return;
  }
  // Makes the closing segment an ordinary one for the loop. Pieces are then handed on as open,
  // even if the line both starts and ends inside.
  if (closed) {
    clip.push_back(clip.front());
    codes.push_back(codes.front());
  }
  // A piece of a single point has no direction and is dropped instead of being handed on.
  auto flush = [&] {
    if (piece.size() >= 2) sink(piece.data(), piece.size(), false);
    piece.clear();
  };
  for (size_t i = 0; i + 1 < clip.size(); ++i) {
    // Copies, because clipping moves the end points while the next segment still needs the
    // unclipped values in `clip`.
    Float4 a = clip[i];
    Float4 b = clip[i + 1];
    if (codes[i] != 0) {
      // A segment that starts outside is a piece of its own, when any of it is inside.
      if ((codes[i] & codes[i + 1]) != 0 || !ClipSegmentHomogeneous(a, b, codes[i], codes[i + 1]))
        continue;
      flush();
      piece.push_back(ToPixels(a, view));
      piece.push_back(ToPixels(b, view));
      // If the segment ends inside, the piece stays open and the following segments extend it; if
      // it leaves again, the piece is complete with its two clipped ends.
      if (codes[i + 1] != 0) flush();
      continue;
    }
    // Reached with an empty piece only when the line's first point is inside; later on, the
    // previous segment has already added this point.
    if (piece.empty()) piece.push_back(ToPixels(a, view));
    if (codes[i + 1] == 0) {
      piece.push_back(ToPixels(b, view));
      continue;
    }
    // The run leaves the volume: it ends at the clipped exit.
    if (ClipSegmentHomogeneous(a, b, 0, codes[i + 1])) piece.push_back(ToPixels(b, view));
    flush();
  }
  flush();
}

// The outline is laid out with its tip at the origin and the shaft running towards negative z,
// then placed at `to`. With a scale of 1 and the points 100 apart the shaft ends at z = -100, on
// `from`; with only 5 between them it still ends at -20, which is 15 behind `from`.
std::vector<Point3> BuildDirectionArrow(const Point3& from, const Point3& to, float scale) {
  std::vector<Point3> outline = {{-2, 0, -20}, {-2, 0, -10}, {-5, 0, -11}, {0, 0, 0},
                                 {5, 0, -11},  {2, 0, -10},  {2, 0, -20}};
  for (Point3& p : outline) p = p * scale;
  const Point3 along = to - from;
  const float shaft = -std::max(
      std::sqrt(along.x * along.x + along.y * along.y + along.z * along.z), 20.0f * scale);
  outline.front().z = shaft;
  outline.back().z = shaft;
  Matrix frame;
  frame.SetFrame(to, to + along, {0, 1, 0});
  // Every point a corner, so the edges stay straight; the samples shared by neighbouring
  // edges are thinned away afterwards.
  const std::vector<int32_t> corners(outline.size(), 0);
  std::vector<Point3> sampled;
  SubdivideSpline(outline, &corners, sampled, true, &frame, 0, 32, false, nullptr);
  SimplifyPolyline(sampled, true, nullptr, 0.005f, 9999999.0f);
  return sampled;
}

// With |toward - base| = 10, a length ratio of 0.4 and a width ratio of 0.5, the tip lies 4 from
// the base and the half width is 4 * 0.5 * 0.5 = 1.
std::array<Point3, 3> BuildArrowHead(const Point3& base, const Point3& toward, float widthRatio,
                                     float lengthRatio, const Point3* eye) {
  const Point3 d = toward - base;
  const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  const float tip = length * lengthRatio;
  const float half = tip * widthRatio * 0.5f;
  Matrix placed;
  if (eye) {
    // Rolled about its own axis so that its face turns to the eye.
    Matrix look;
    look.SetLookAt(base, toward, {0, 1, 0});
    Point3 local;
    look.TransformCoord(local, *eye);
    // Only the eye's x and y in the arrow's own frame matter, as its distance along the axis does
    // not change which way the face has to turn. The sign is then chosen by the side of the axis
    // the eye is on.
    float roll = GetPitch({local.x, local.y, 0.0f}) + std::numbers::pi_v<float> / 2.0f;
    if (local.x > 0.0f) roll = -roll;
    placed.RotateZ(roll);
  }
  Matrix frame;
  frame.SetFrame(base, toward, {0, 1, 0});
  // The roll comes first, while the triangle still lies along the local z axis, and the placement
  // after it.
  placed.Multiply(frame);
  std::array<Point3, 3> triangle = {{{-half, 0, 0}, {0, 0, tip}, {half, 0, 0}}};
  placed.TransformPoints(triangle.data(), 3);
  return triangle;
}

// The apex stays at the local origin and the base moves instead: size 8, height 3 and `up` give
// corners (-2, -3), (0, 0) and (2, -3), with the tick running from -2 to 2 through the apex.
LevelMarkerShape BuildLevelMarker(const Point3& position, float size, float height, bool up,
                                  const Point3& viewForward) {
  Matrix frame;
  frame.RotateY(GetHeadingXZ(viewForward) + std::numbers::pi_v<float> / 2.0f);
  frame.Translate(position);
  const float h = size * 0.25f;
  const float l = up ? -height : height;
  LevelMarkerShape shape{{{{-h, l, 0}, {0, 0, 0}, {h, l, 0}}}, {{{-h, 0, 0}, {h, 0, 0}}}};
  frame.TransformPoints(shape.triangle.data(), 3);
  frame.TransformPoints(shape.tick.data(), 2);
  return shape;
}

// ---- Drawing ----------------------------------------------------------------------------------

void SetDrawSelectionCount(int count) { drawSelectionCount = count; }
int GetDrawSelectionCount() { return drawSelectionCount; }

void DrawSelectionRect(const Box2& rect, bool highlighted) {
  if (!highlighted && drawSelectionCount < 2) return;
  if (rect.IsEmpty()) return;
  const Box2 r = SnapRectToPixelCentres(rect);
  if (!highlighted) {
    DrawSelectionFrame(r);
    return;
  }
  // The corners run down the left side first, so the band's v = 0 edge faces outwards; reversing
  // the order would turn the line picture inside out.
  DrawScreenWidePolyline({{r.minX, r.minY}, {r.minX, r.maxY}, {r.maxX, r.maxY}, {r.maxX, r.minY}},
                         1.0f, PlanLineTexture(true), true, kPlanLineWhite);
}

void DrawSelectionFrame(const Box2& rect) {
  const RenderPass* pass = CurrentPass();
  if (!pass) return;
  const ViewRect view = ViewRectOf(*pass);
  std::array<FrameVertex, 13> frame = BuildSelectionFrame(rect);
  QueuePlanFrame(frame, view, kPlanLineWhite);
  // Changes the array in place, so the white frame has to be queued before this.
  GrowSelectionFrame(frame, rect);
  QueuePlanFrame(frame, view, kFrameShadowColour);
}

void DrawRubberBandRect(const Box2& rect) {
  Box2 r;
  if (!RubberBandRect(rect, r)) return;
  DrawScreenWidePolyline({{r.minX, r.minY}, {r.minX, r.maxY}, {r.maxX, r.maxY}, {r.maxX, r.minY}},
                         4.0f, PlanLineTexture(false), true, kPlanLineWhite);
}

void DrawSelectionPolyline(const std::vector<Point3>& points, bool closed, bool highlighted,
                           uint32_t colour, float width) {
  // A colour of 0 stands for the default in the same way as a width of 0, so fully transparent
  // black cannot be requested here.
  if (width == 0.0f) width = highlighted ? 2.0f : 4.0f;
  DrawWidePolyline(points, width, PlanLineTexture(highlighted), closed,
                   colour ? colour : kPlanLineWhite);
}

// Each visible piece is built as a strip of its own, so u begins at 0 again wherever the line
// re-enters the view and the picture restarts there.
void DrawWidePolyline(const std::vector<Point3>& points, float width, const Texture* texture,
                      bool closed, uint32_t colour) {
  const RenderPass* pass = CurrentPass();
  if (!pass || points.size() < 2) return;
  ProjectWidePolyline(
      points.data(), points.size(), closed, pass->viewProjection, ViewRectOf(*pass),
      [&](const Point2* pixels, size_t count, bool pieceClosed) {
        BuildScreenWideStrip(
            pixels, count, width, pieceClosed,
            [&](const ScreenLineVertex* v, size_t n) { QueueBand(v, n, texture, colour); });
      });
}

void DrawScreenWidePolyline(const std::vector<Point2>& points, float width, const Texture* texture,
                            bool closed, uint32_t colour) {
  BuildScreenWideStrip(
      points.data(), points.size(), width, closed,
      [&](const ScreenLineVertex* v, size_t n) { QueueBand(v, n, texture, colour); });
}

void DrawPolyline(const std::vector<Point3>& points, bool closed, uint32_t colour) {
  BuildLineStripBatches(points.data(), points.size(), closed,
                        [&](const Point3* v, size_t n) { QueueStrip(v, n, colour); });
}

void DrawDirectionArrow(const Point3& from, const Point3& to, float scale, uint32_t colour) {
  DrawPolyline(BuildDirectionArrow(from, to, scale), true, colour);
}

void DrawArrowHead(const Point3& base, const Point3& toward, const Point2& ratios,
                   uint32_t colour) {
  const RenderPass* pass = CurrentPass();
  if (!pass) return;
  // In the other pass kinds no eye is passed, and the triangle keeps the orientation its frame
  // gives it.
  const bool threeD = pass->kind == kPassPerspective || pass->kind == kPassDepthOnly;
  QueueTriangle(BuildArrowHead(base, toward, ratios.x, ratios.y, threeD ? &pass->eye : nullptr),
                colour);
}

void DrawLevelMarker(const Point3& position, const Point2& shape, bool up, uint32_t colour) {
  const RenderPass* pass = CurrentPass();
  if (!pass) return;
  const LevelMarkerShape marker = BuildLevelMarker(position, shape.x, shape.y, up, pass->forward);
  QueueTriangle(marker.triangle, colour);
  DrawPolyline({marker.tick.begin(), marker.tick.end()}, false, colour);
}

}  // namespace caldrix

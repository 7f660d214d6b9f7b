#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/math/float4.h"
#include "foundation/math/matrix.h"
#include "foundation/math/point2.h"
#include "foundation/math/point3.h"

namespace caldrix {

class Texture;

// Immediate drawing of the plan's interface lines: selection frames, the rubber band, wide
// textured lines in pixels, thin one-colour polylines, direction arrows, arrowheads and level
// markers. Each call builds its vertices anew, copies them into the device's temporary
// buffers and queues them on a fixed interface shader of the current pass; nothing is kept
// between calls. Pixel rectangles are {minX, minY, maxX, maxY} in pixels of the current
// viewport, y downwards. Colours are packed with red in the low byte. UI thread, inside a
// render pass; without a device or a pass nothing is drawn.

// A vertex of a wide line in pixels: v runs across the band (0 on the side of the normal
// (-dy, dx) of the direction of travel, 1 on the other), u along it (arc length in pixels
// from the first point, over which the line picture repeats).
struct ScreenLineVertex {
  float x = 0.0f;
  float y = 0.0f;
  float v = 0.0f;
  float u = 0.0f;
};

// A vertex of the selection frame: pixels, 0, and 1 at the corners (0 along the sides).
struct FrameVertex {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float corner = 0.0f;
};

// Wide lines and line strips are drawn in batches of at most this many vertices.
inline constexpr size_t kLineBatchVertices = 500;

// The pixel centre of each side of `rect`: floor(value) + 0.5.
Box2 SnapRectToPixelCentres(const Box2& rect);
// The 13 vertices of the selection frame's strip around `rect` (from the top-left corner
// round by the top, right, bottom and left sides back to it).
std::array<FrameVertex, 13> BuildSelectionFrame(const Box2& rect);
// The same frame grown outward by one pixel on every side.
void GrowSelectionFrame(std::array<FrameVertex, 13>& frame, const Box2& rect);
// The rubber band's corners: sides shorter than 4 px widened to 4 about the centre, then
// snapped to pixel centres; false for an inverted rectangle.
bool RubberBandRect(const Box2& rect, Box2& out);

// Receives one batch of a triangle strip (wide lines) or of a line strip.
using ScreenStripSink = std::function<void(const ScreenLineVertex* vertices, size_t count)>;
using LineStripSink = std::function<void(const Point3* vertices, size_t count)>;

// Builds the triangle strip of a band `width` units wide along `points` (pixels): points
// within 0.1 of the previously kept one are dropped; corners are mitred, sharp reversals
// (above about 152 degrees) cut off 8 units past the corner; an open line ends square at its
// end points, a closed one returns to its first point. Batches of at most 500 vertices go to
// `sink`, each after the first beginning with the last two vertices of the one before.
// Nothing for fewer than two kept points. Allocates nothing.
void BuildScreenWideStrip(const Point2* points, size_t count, float width, bool closed,
                          const ScreenStripSink& sink);
// Splits a line strip through `points` (and the first point again when closed) into batches
// of at most 500 vertices, each after the first beginning with the last vertex of the one
// before. Nothing for fewer than two points.
void BuildLineStripBatches(const Point3* points, size_t count, bool closed,
                           const LineStripSink& sink);
// Projects world `points` through `viewProjection` into `view` (pixels) and hands the parts
// inside the view volume to `sink` (pixel points, closed flag): the whole list when every
// point lies inside; nothing when all lie outside one plane; otherwise open pieces clipped at
// the volume's sides, not joined where the line leaves and enters again.
void ProjectWidePolyline(const Point3* points, size_t count, bool closed,
                         const Matrix& viewProjection, const ViewRect& view,
                         const std::function<void(const Point2*, size_t, bool)>& sink);

// The outline of a direction arrow from `from` to `to` (tip on `to`, shaft back to `from` and
// at least 20 × scale long), as DrawDirectionArrow draws it closed.
std::vector<Point3> BuildDirectionArrow(const Point3& from, const Point3& to, float scale);
// The arrowhead triangle at `base` towards `toward`: tip at |toward − base| × lengthRatio,
// base width that length × widthRatio. With `eye` (3D views) it is rolled about its own axis
// to face the eye.
std::array<Point3, 3> BuildArrowHead(const Point3& base, const Point3& toward, float widthRatio,
                                     float lengthRatio, const Point3* eye);
// The level marker's triangle (apex on `position`, pointing up or down) and its tick, across
// the view direction `viewForward`.
struct LevelMarkerShape {
  std::array<Point3, 3> triangle;
  std::array<Point3, 2> tick;
};
LevelMarkerShape BuildLevelMarker(const Point3& position, float size, float height, bool up,
                                  const Point3& viewForward);

// The selection count the frame's scene walk took at its start: the selection frame of a lone
// selected object is left out. Set by the scene's render walk.
void SetDrawSelectionCount(int count);
int GetDrawSelectionCount();

// The frame around an object's plan rectangle: highlighted, the thin highlight line;
// otherwise the plain two-tone frame, and only while at least two objects are selected.
// Nothing for an inverted rectangle.
void DrawSelectionRect(const Box2& rect, bool highlighted);
// The plain frame: white, then a grey one a pixel further out.
void DrawSelectionFrame(const Box2& rect);
// The dragged selection or zoom rectangle in the selection line, 4 px wide.
void DrawRubberBandRect(const Box2& rect);
// A selected (selection line, 4 px) or highlighted (highlight line, 2 px) outline; a width of
// 0 takes those, a colour of 0 is white.
void DrawSelectionPolyline(const std::vector<Point3>& points, bool closed, bool highlighted,
                           uint32_t colour, float width);
// A band `width` pixels wide along a world polyline, in `texture` (none: white) tinted by
// `colour`.
void DrawWidePolyline(const std::vector<Point3>& points, float width, const Texture* texture,
                      bool closed, uint32_t colour);
// The same along pixel points.
void DrawScreenWidePolyline(const std::vector<Point2>& points, float width, const Texture* texture,
                            bool closed, uint32_t colour);
// A thin line strip in one colour.
void DrawPolyline(const std::vector<Point3>& points, bool closed, uint32_t colour);
void DrawDirectionArrow(const Point3& from, const Point3& to, float scale, uint32_t colour);
// `ratios` = {width ratio, length ratio}.
void DrawArrowHead(const Point3& base, const Point3& toward, const Point2& ratios, uint32_t colour);
// `shape` = {size, height}.
void DrawLevelMarker(const Point3& position, const Point2& shape, bool up, uint32_t colour);

}  // namespace caldrix

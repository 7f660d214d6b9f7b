#pragma once

#include <cstdint>
#include <memory>

#include "foundation/math/float4.h"
#include "foundation/math/matrix.h"
#include "foundation/math/point2.h"
#include "foundation/math/point3.h"

namespace caldrix {

namespace platform::gpu {
class View;
}

// Screen-aligned pictures and flat triangles over the rendered view: markers of control
// points, handles, icons. Each call queues on the interface shaders of the current pass. UI
// thread.

// The matrix that maps the unit screen quad (-1..1, its y = +1 edge on top) onto the pixel
// rectangle {left = minX, top = minY, right = maxX, bottom = maxY} of the view rectangle
// `view` (pixels, y downwards), turned by `angle` radians about its centre before it is
// scaled: a non-square picture keeps its footprint and turns inside it.
Matrix ScreenQuadTransform(const Box2& pixels, const ViewRect& view, float angle);

// Queues `texture` (none: white) as a quad of the given half sizes centred at `centre`
// (pixels of the current pass), tinted by the packed colour (red in the low byte), turned by
// `angle`. Sprites of another `order` than 9999998 draw from the largest order to the smallest.
void DrawScreenSprite(const Point2& centre, std::shared_ptr<const platform::gpu::View> texture,
                      float halfWidth, float halfHeight, uint32_t colour, float angle, float order);

// The order of sprites that draw after everything queued before them, in the order queued.
inline constexpr float kSpriteInOrder = 9999998.0f;

// Queues the outline of the pixel rectangle {minX = left, minY = top, maxX = right, maxY =
// bottom} of the current pass in the selection line picture: a band OutlineBandWidth() wide
// along each side, its corners on pixel centres (+0.5). A side shorter than 4 pixels is
// widened to 4 about its middle, so a drag of no width still shows. Nothing for an inverted
// rectangle.
void DrawScreenRectOutline(const Box2& rect);
// The width of the outline's bands in pixels: 3 at 96 dpi, scaled with the screen.
float OutlineBandWidth();

// The half size of a control-point marker in pixels: 7 at 96 dpi, scaled with the screen.
float MarkerHalfSize();

// Queues the control-point marker at `point` (world). Returns the clip bits of its projection
// into the current pass: 0 when it was queued; otherwise nothing is queued.
int DrawControlPointMarker(const Point3& point, float order);
// The same with the marker of a selected control point.
void DrawSelectedControlPointMarker(const Point3& point, float order);

// Queues `count` world points (every three a triangle) filled flat in the packed colour over
// the view. A count that is not a multiple of three drops the last partial triangle.
void DrawUITriangles(const Point3* points, uint32_t count, uint32_t colour);

}  // namespace caldrix

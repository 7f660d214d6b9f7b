/*
 * Places flat sprites, control point markers and triangles for the user interface and queues them
 * on the UI shaders. A marker's point is projected to a pixel position first; DrawScreenSprite
 * then builds a pixel rectangle around it, and ScreenQuadTransform turns that into clip space.
 * Everything except the triangles needs a current pass, whose viewport sets the scale.
 */
#include "render/screensprite.h"

#include <cmath>

#include "foundation/projection.h"
#include "platform/screen.h"
#include "render/buffermgr.h"
#include "render/device.h"
#include "render/lineshaders.h"
#include "render/renderpass.h"
#include "render/shadertable.h"
#include "render/texture.h"

namespace caldrix {

namespace {

// These index the shader table, and the dynamic_casts below check the type found there; a number
// that leads to another type makes the draw do nothing.
constexpr int kShaderPolyUI = 67;
constexpr int kShaderSpriteUI = 72;
constexpr int kControlPointTexture = 18;
constexpr int kSelectedControlPointTexture = 21;

ViewRect PassView(const RenderPass& pass) {
  return {pass.viewport.x, pass.viewport.y, pass.viewport.width, pass.viewport.height};
}

// Projects and queues a marker; the clip bits of the projection.
int DrawMarker(const Point3& point, float order, int textureIndex) {
  const RenderPass* pass = CurrentPass();
  // With no pass the marker is reported as clipped, so zero always means that it was projected
  // inside the view.
  if (!pass) return kClipNear;
  Point2 screen;
  const int clip = ProjectToScreen(point, screen, PassView(*pass), pass->viewProjection);
  if (clip != 0) return clip;
  const Texture* texture = GetDefaultTexture(textureIndex);
  const float half = MarkerHalfSize();
  DrawScreenSprite(screen, texture ? texture->view : nullptr, half, half, 0xFFFFFFFFu, 0.0f, order);
  return 0;
}

}  // namespace

// Scales a quad spanning -1 to 1 onto the rectangle and flips y, since pixels count downwards. In
// an 800 x 600 view at the origin, pixels 0..200 by 0..150 give a scale of 0.25 both ways and a
// centre of (-0.75, 0.75), the top left corner.
Matrix ScreenQuadTransform(const Box2& pixels, const ViewRect& view, float angle) {
  const float xl = (pixels.minX - view.x) / view.width * 2.0f - 1.0f;
  const float xr = (pixels.maxX - view.x) / view.width * 2.0f - 1.0f;
  const float yt = (pixels.minY - view.y) / view.height * 2.0f - 1.0f;
  const float yb = (pixels.maxY - view.y) / view.height * 2.0f - 1.0f;
  Matrix placed;
  placed.m[0][0] = (xr - xl) / 2.0f;
  placed.m[1][1] = (yb - yt) / 2.0f;
  placed.TranslateXYZ((xr + xl) / 2.0f, -(yt + yb) / 2.0f, 0.0f);
  // The negated comparison also sends a NaN angle down the unrotated path.
  if (!(std::fabs(angle) > 0.0f)) return placed;
  Matrix turned;
  turned.RotateZ(angle);
  turned.Multiply(placed);
  return turned;
}

void DrawScreenSprite(const Point2& centre, std::shared_ptr<const platform::gpu::View> texture,
                      float halfWidth, float halfHeight, uint32_t colour, float angle,
                      float order) {
  const RenderPass* pass = CurrentPass();
  auto* sprites = dynamic_cast<SpriteUIShader*>(GetShader(kShaderSpriteUI));
  // ScreenQuadTransform divides by both viewport sides, so an empty viewport must stop here.
  if (!pass || !sprites || !(pass->viewport.width > 0.0f) || !(pass->viewport.height > 0.0f))
    return;
  Box2 pixels;
  pixels.minX = centre.x - halfWidth;
  pixels.minY = centre.y - halfHeight;
  pixels.maxX = centre.x + halfWidth;
  pixels.maxY = centre.y + halfHeight;
  // The low byte comes first: 0xFF0000FF becomes {1, 0, 0, 1}.
  auto channel = [&](int shift) { return static_cast<float>((colour >> shift) & 0xFF) / 255.0f; };
  sprites->AddItem(ScreenQuadTransform(pixels, PassView(*pass), angle), Matrix(),
                   std::move(texture), {channel(0), channel(8), channel(16), channel(24)},
                   kSpriteNormal, order);
}

// Half size in pixels, 7 at 96 dpi and 10.5 at 144, whatever the point's distance.
float MarkerHalfSize() { return 7.0f * static_cast<float>(platform::ScreenDpi()) / 96.0f; }

int DrawControlPointMarker(const Point3& point, float order) {
  return DrawMarker(point, order, kControlPointTexture);
}

void DrawSelectedControlPointMarker(const Point3& point, float order) {
  DrawMarker(point, order, kSelectedControlPointTexture);
}

void DrawUITriangles(const Point3* points, uint32_t count, uint32_t colour) {
  // Drops an incomplete last triangle: 8 points draw 6, and 2 points leave 0, which returns below.
  count -= count % 3;
  RenderDevice* device = Device();
  auto* polygons = dynamic_cast<PolyUIShader*>(GetShader(kShaderPolyUI));
  if (!points || count == 0 || !device || !polygons) return;
  const TempBufferSlice vertices =
      device->VertexTemporaries().Append(points, count * static_cast<uint32_t>(sizeof(Point3)));
  if (!vertices.buffer) return;
  polygons->AddItem(vertices, {}, count, colour);
}

}  // namespace caldrix

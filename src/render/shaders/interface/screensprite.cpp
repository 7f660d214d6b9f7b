/*
 * Places interface sprites, selection outlines, control point markers and filled triangles given
 * in screen or world coordinates. Markers are projected to the screen and, like the outline's four
 * bands, go through DrawScreenSprite, which turns a pixel rectangle into a clip-space transform
 * and queues it on the sprite shader. Triangles bypass this and go to the polygon shader from a
 * temporary vertex buffer. All of it depends on the current pass or device, and without them
 * nothing is queued.
 */
#include "render/shaders/interface/screensprite.h"

#include <cmath>

#include "foundation/math/angles.h"
#include "foundation/math/projection.h"
#include "platform/screen.h"
#include "render/device/buffermgr.h"
#include "render/device/device.h"
#include "render/device/renderpass.h"
#include "render/shaders/lines/lineshaders.h"
#include "render/shaders/shadertable.h"
#include "render/textures/texture.h"

namespace caldrix {

namespace {

constexpr int kShaderPolyUI = 67;
constexpr int kShaderSpriteUI = 72;
constexpr int kControlPointTexture = 18;
constexpr int kSelectedControlPointTexture = 21;

// Projects and queues a marker; the clip bits of the projection.
int DrawMarker(const Point3& point, float order, int textureIndex) {
  const RenderPass* pass = CurrentPass();
  // Without a pass there is nothing to project with; a non-zero clip bit tells the caller that no
  // marker was queued.
  if (!pass) return kClipNear;
  Point2 screen;
  const int clip = ProjectToScreen(point, screen, ViewRectOf(*pass), pass->viewProjection);
  if (clip != 0) return clip;
  const Texture* texture = GetDefaultTexture(textureIndex);
  const float half = MarkerHalfSize();
  DrawScreenSprite(screen, texture ? texture->view : nullptr, half, half, 0xFFFFFFFFu, 0.0f, order);
  return 0;
}

}  // namespace

// Maps the rectangle to -1..1 across the view, then scales by half its extent and moves to its
// centre. In a view of 800 x 600 at the origin, x from 100 to 300 gives -0.75 and -0.25, so a
// scale of 0.25 about -0.5. The y centre is negated because pixels count downwards and clip space
// upwards: y from 0 to 60 gives 0.9.
Matrix ScreenQuadTransform(const Box2& pixels, const ViewRect& view, float angle) {
  const float xl = (pixels.minX - view.x) / view.width * 2.0f - 1.0f;
  const float xr = (pixels.maxX - view.x) / view.width * 2.0f - 1.0f;
  const float yt = (pixels.minY - view.y) / view.height * 2.0f - 1.0f;
  const float yb = (pixels.maxY - view.y) / view.height * 2.0f - 1.0f;
  Matrix placed;
  placed.m[0][0] = (xr - xl) / 2.0f;
  placed.m[1][1] = (yb - yt) / 2.0f;
  placed.TranslateXYZ((xr + xl) / 2.0f, -(yt + yb) / 2.0f, 0.0f);
  // Written as a negated comparison so that a NaN angle also counts as no turn.
  if (!(std::fabs(angle) > 0.0f)) return placed;
  Matrix turned;
  // The turn comes before the placement, so it acts on the square quad: a quarter turn rotates the
  // picture but leaves the rectangle's outline where it was.
  turned.RotateZ(angle);
  turned.Multiply(placed);
  return turned;
}

void DrawScreenSprite(const Point2& centre, std::shared_ptr<const platform::gpu::View> texture,
                      float halfWidth, float halfHeight, uint32_t colour, float angle,
                      float order) {
  const RenderPass* pass = CurrentPass();
  auto* sprites = dynamic_cast<SpriteUIShader*>(GetShader(kShaderSpriteUI));
  // ScreenQuadTransform divides by the view's size; the negated tests reject zero, negative and
  // NaN sizes.
  if (!pass || !sprites || !(pass->viewport.width > 0.0f) || !(pass->viewport.height > 0.0f))
    return;
  Box2 pixels;
  pixels.minX = centre.x - halfWidth;
  pixels.minY = centre.y - halfHeight;
  pixels.maxX = centre.x + halfWidth;
  pixels.maxY = centre.y + halfHeight;
  auto channel = [&](int shift) { return static_cast<float>((colour >> shift) & 0xFF) / 255.0f; };
  sprites->AddItem(ScreenQuadTransform(pixels, ViewRectOf(*pass), angle), Matrix(),
                   std::move(texture), {channel(0), channel(8), channel(16), channel(24)},
                   kSpriteNormal, order);
}

void DrawScreenRectOutline(const Box2& rect) {
  if (rect.IsEmpty()) return;
  // Narrow sides grow about their middle.
  constexpr float kMinSide = 4.0f;
  float left = rect.minX;
  float right = rect.maxX;
  float top = rect.minY;
  float bottom = rect.maxY;
  // A side from 10 to 12 has its middle at 11 and becomes 9 to 13.
  if (right - left < kMinSide) {
    const float middle = (left + right) / 2.0f;
    left = middle - kMinSide / 2.0f;
    right = middle + kMinSide / 2.0f;
  }
  if (bottom - top < kMinSide) {
    const float middle = (top + bottom) / 2.0f;
    top = middle - kMinSide / 2.0f;
    bottom = middle + kMinSide / 2.0f;
  }
  // Pixel centres lie at half coordinates, so the outline's middle line is moved onto them.
  left += 0.5f;
  right += 0.5f;
  top += 0.5f;
  bottom += 0.5f;
  const Texture* line = GetDefaultTexture(kSelLineTexture);
  auto texture = line ? line->view : nullptr;
  const float band = OutlineBandWidth();
  const float halfBand = band / 2.0f;
  // The top and bottom bands run past the corners by half a band and cover them; the side
  // bands fill between, their picture turned to run down the side.
  const float halfWidth = (right - left) / 2.0f + halfBand;
  const float middleX = (left + right) / 2.0f;
  DrawScreenSprite({middleX, top}, texture, halfWidth, halfBand, 0xFFFFFFFFu, 0.0f, kSpriteInOrder);
  DrawScreenSprite({middleX, bottom}, texture, halfWidth, halfBand, 0xFFFFFFFFu, 0.0f,
                   kSpriteInOrder);
  // Half the height less the part the top and bottom bands cover: at 96 dpi a height of 50 gives
  // 25 - 1.5 = 23.5.
  const float sideHalf = (bottom - top) / 2.0f - halfBand;
  // A low rectangle has no gap left between the two bands: at 192 dpi a height of 4 gives 2 - 3 =
  // -1, and the side bands are left out.
  if (!(sideHalf > 0.0f)) return;
  const float middleY = (top + bottom) / 2.0f;
  for (const float x : {left, right}) {
    DrawScreenSprite({x, middleY}, texture, halfBand, sideHalf, 0xFFFFFFFFu, kPiF / 2.0f,
                     kSpriteInOrder);
  }
}

// Three pixels at 96 dpi, growing with the screen's resolution: 4.5 at 144 dpi.
float OutlineBandWidth() { return 3.0f * static_cast<float>(platform::ScreenDpi()) / 96.0f; }

// Half the marker's side, so 14 pixels across at 96 dpi and 21 at 144.
float MarkerHalfSize() { return 7.0f * static_cast<float>(platform::ScreenDpi()) / 96.0f; }

// Passes on the projection's clip bits; 0 means the point was not clipped.
int DrawControlPointMarker(const Point3& point, float order) {
  return DrawMarker(point, order, kControlPointTexture);
}

void DrawSelectedControlPointMarker(const Point3& point, float order) {
  DrawMarker(point, order, kSelectedControlPointTexture);
}

void DrawUITriangles(const Point3* points, uint32_t count, uint32_t colour) {
  // Drops an incomplete last triangle: 8 points become 6, and 2 become 0, which returns below.
  count -= count % 3;
  RenderDevice* device = Device();
  auto* polygons = dynamic_cast<PolyUIShader*>(GetShader(kShaderPolyUI));
  if (!points || count == 0 || !device || !polygons) return;
  const TempBufferSlice vertices =
      device->VertexTemporaries().Append(points, count * static_cast<uint32_t>(sizeof(Point3)));
  // Without room in the temporary buffer the triangles are skipped for this frame.
  if (!vertices.buffer) return;
  polygons->AddItem(vertices, {}, count, colour);
}

}  // namespace caldrix

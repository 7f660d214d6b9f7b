/*
 * Answers questions about the current render pass and turns snap drawing requests into calls on
 * the shared sprite, text, line and triangle functions. The four pass getters look the pass up
 * afresh on each call and fall back to a neutral value when there is none, so the object holds no
 * state between calls. Sprites and quads are placed in screen pixels, while lines, triangles and
 * outlines take 3D points.
 */
#include "view/snap/snappasscanvas.h"

#include <cmath>
#include <memory>

#include "foundation/polylines/polyline.h"
#include "render/device/renderpass.h"
#include "render/shaders/interface/screensprite.h"
#include "render/shaders/interface/screentext.h"
#include "render/shaders/lines/planlinedrawing.h"
#include "render/textures/texture.h"
#include "view/snap/snapengine.h"

namespace caldrix {

namespace {

// The selected outline's colour (yellow) and width in pixels.
constexpr uint32_t kHighlightColour = 0xFF00FFFF;
constexpr float kHighlightWidth = 2.0f;

std::shared_ptr<const platform::gpu::View> TextureView(std::string_view path) {
  Texture* texture = GetTexture(path, 0);
  return texture ? texture->view : nullptr;
}

}  // namespace

// The 0 given without a pass also stops SnapEngine::Render, which draws only when the mask is
// exactly 1.
uint32_t SnapPassCanvas::ModeMask() {
  const RenderPass* pass = CurrentPass();
  return pass ? pass->mask : 0;
}

int SnapPassCanvas::ViewKind() {
  const RenderPass* pass = CurrentPass();
  return pass ? pass->kind : kPassPerspective;
}

float SnapPassCanvas::PixelSize() {
  const RenderPass* pass = CurrentPass();
  return pass ? pass->pixelSize : 1.0f;
}

ScreenView SnapPassCanvas::GetView() {
  const RenderPass* pass = CurrentPass();
  return pass ? ScreenViewOf(*pass) : ScreenView{};
}

Point2 SnapPassCanvas::MeasureText(std::string_view text, int font, float size, int style) {
  return MeasureScreenText(text, font, size, style, 1.0f, false);
}

void SnapPassCanvas::DrawScreenQuad(const Box2& pixels, std::string_view texture, uint32_t colour,
                                    float depth) {
  // The sprite call takes a centre and half extents instead of corners: a box from (10, 40) to
  // (30, 50) becomes centre (20, 45) with halves 10 and 5.
  if (pixels.IsEmpty()) return;
  const Point2 centre{(pixels.minX + pixels.maxX) / 2.0f, (pixels.minY + pixels.maxY) / 2.0f};
  DrawScreenSprite(centre, TextureView(texture), (pixels.maxX - pixels.minX) / 2.0f,
                   (pixels.maxY - pixels.minY) / 2.0f, colour, 0.0f, depth);
}

void SnapPassCanvas::DrawText(std::string_view text, int font, float size, int style,
                              const Point2& pos, uint32_t colour, float angle) {
  DrawScreenText(pos, text, font, size, style, colour, angle);
}

void SnapPassCanvas::DrawWidePolyline(const std::vector<Point3>& points, bool closed, float width,
                                      std::string_view texture, uint32_t colour) {
  caldrix::DrawWidePolyline(points, width, texture.empty() ? nullptr : GetTexture(texture, 0),
                            closed, colour);
}

void SnapPassCanvas::DrawTriangles(const std::vector<Point3>& points, uint32_t colour) {
  DrawUITriangles(points.data(), static_cast<uint32_t>(points.size()), colour);
}

void SnapPassCanvas::DrawPolyline(const std::vector<Point3>& points, bool closed, uint32_t colour) {
  // The namespace qualifier is essential: the member hides the free function and takes the same
  // arguments, so an unqualified call would recurse without end.
  caldrix::DrawPolyline(points, closed, colour);
}

void SnapPassCanvas::DrawSprite(std::string_view texture, const Point2& centre, float halfSize,
                                uint32_t colour, float depth) {
  DrawScreenSprite(centre, TextureView(texture), halfSize, halfSize, colour, 0.0f, depth);
}

void SnapPassCanvas::DrawHighlightedOutline(const Polyline& outline) {
  std::vector<std::vector<Point3>> runs;
  outline.GetDrawRuns(runs, true);
  // An outline can yield several separate runs, and each is drawn by itself so that no line
  // bridges the gap between two of them.
  for (const std::vector<Point3>& run : runs)
    DrawSelectionPolyline(run, false, true, kHighlightColour, kHighlightWidth);
}

}  // namespace caldrix

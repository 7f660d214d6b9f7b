/*
 * Turns polylines into a textured triangle strip and queues that strip with the shader of the
 * current pass. Draw takes over a changed style, settles the width for the pass, calls
 * BuildGeometry when the cached strip is absent or has another width, then hands strip, dash
 * texture and colour to the plan, tile or alpha shader. The requested width lives in style_ and
 * the strip's in builtWidth_; they can differ because a plan pass widens thin lines. Without a
 * device nothing is built, and without a current pass nothing is queued.
 */
#include "render/shaders/lines/wideline.h"

#include <cmath>

#include "foundation/log.h"
#include "foundation/math/box3.h"
#include "foundation/math/float4.h"
#include "foundation/math/matrix.h"
#include "foundation/polylines/polyline.h"
#include "mesh/plangeometry.h"
#include "render/device/device.h"
#include "render/device/geom.h"
#include "render/device/renderpass.h"
#include "render/shaders/lines/widelineshaders.h"
#include "render/shaders/plan/planshader.h"
#include "render/shaders/shadertable.h"
#include "render/textures/texture.h"

namespace caldrix {

namespace {

// The dash textures follow one another in the default texture table, style 0 first.
constexpr int kFirstLineStyleTexture = 41;
constexpr int kLineStyleCount = 6;
// Widths closer than this count as the one the strip was built for.
constexpr float kWidthTolerance = 0.00001f;

// The lowest byte becomes the first component: 0x80FF0000 gives (0, 0, 1, 0.502), since 128 / 255
// is about 0.502.
Float4 UnpackColour(uint32_t packed) {
  auto channel = [&](int shift) { return static_cast<float>((packed >> shift) & 0xFF) / 255.0f; };
  return {channel(0), channel(8), channel(16), channel(24)};
}

}  // namespace

// Style 5 is the last valid one and reads table entry 41 + 5 = 46. The alpha and tile line shaders
// accept a null result and bind white instead.
std::shared_ptr<const platform::gpu::View> LineStyleTexture(int style) {
  if (style < 0 || style >= kLineStyleCount) return nullptr;
  const Texture* texture = GetDefaultTexture(kFirstLineStyleTexture + style);
  return texture ? texture->view : nullptr;
}

WideLine::WideLine(const LineStyle& style, std::vector<std::vector<Point3>> curves, bool closed,
                   float height, float heightOffset, bool depthOff, bool useTileShader)
    : style_(style),
      builtWidth_(style.width),
      curves_(std::move(curves)),
      closed_(closed),
      height_(height),
      heightOffset_(heightOffset),
      depthFlag_(depthOff && height == kKeepHeight ? 0 : 1),
      useTileShader_(useTileShader) {
  BuildGeometry();
}

WideLine::WideLine(const LineStyle& style, const Polyline& polyline, bool closed, float height,
                   float heightOffset, bool depthOff)
    : WideLine(style, {polyline.points}, closed, height, heightOffset, depthOff, false) {}

WideLine::~WideLine() = default;

// The old strip is released first, so an early return leaves the line without geometry. Draw must
// set builtWidth_ before it calls this.
void WideLine::BuildGeometry() {
  geom_.reset();
  // NaN needs its own test because NaN < 0 is false and would pass as a valid width.
  if (style_.style < 0 || style_.style >= kLineStyleCount || std::isnan(builtWidth_) ||
      builtWidth_ < 0.0f) {
    if (!warned_)
      LogWarning("Wide line of style %d and width %g draws nothing", style_.style,
                 static_cast<double>(builtWidth_));
    warned_ = true;
    return;
  }
  if (style_.style == 0 || curves_.empty() || builtWidth_ <= kWidthTolerance) return;
  // The GPU strip needs the device; without one the line is built when it is first drawn.
  if (!Device()) return;
  // The built width goes into a copy. If style_ took a widened value, the next Draw would see a
  // difference from the caller's style and rebuild the strip each time.
  LineStyle built = style_;
  built.width = builtWidth_;
  const WideLineGeometry strip = BuildWideLineGeom(built, curves_, closed_, height_, heightOffset_);
  ++builds;
  if (strip.vertices.size() <= 3) return;
  geom_ = std::make_shared<WideLineRenderGeom>(strip.vertices.data(),
                                               static_cast<int>(strip.vertices.size()));
}

void WideLine::Draw(const LineStyle& style, float planDepth) {
  // builtWidth_ stays as it is; the null geom_ is what forces the rebuild below, even when the
  // width has not changed.
  if (!(style == style_)) {
    style_ = style;
    geom_.reset();
  }
  if (style_.style == 0) return;
  // A width of 0 is a hairline, a pixel wide in the plan; a negative one is an error.
  if (!(style_.width >= 0.0f)) {
    // NaN also lands here, because the negated >= is true for it.
    if (!warned_)
      LogWarning("Wide line of style %d and width %g draws nothing", style_.style,
                 static_cast<double>(style_.width));
    warned_ = true;
    return;
  }
  const RenderPass* pass = CurrentPass();
  if (!pass) return;
  float width = style_.width;
  // Never thinner than one pixel of the plan.
  if (pass->kind == kPassPlan && pass->pixelSize > width) width = pass->pixelSize;
  // With a style width of 0.1 and a plan pixel size of 0.25 the strip is built 0.25 wide; once the
  // pixel size drops below 0.1 it is rebuilt at 0.1. A line constructed before the device existed
  // gets its first strip here.
  if (!geom_ || !(std::fabs(width - builtWidth_) < kWidthTolerance)) {
    builtWidth_ = width;
    BuildGeometry();
  }
  if (!geom_) return;
  const Float4 colour = UnpackColour(style_.color);
  const Matrix identity;
  std::shared_ptr<const platform::gpu::View> texture = LineStyleTexture(style_.style);
  if (pass->kind == kPassPlan) {
    // The cast gives null when the table entry is absent or of another type, and the line is then
    // left out of the pass.
    if (auto* shader = dynamic_cast<PlanWideLineShader*>(GetShader(96)))
      shader->AddItem(geom_, std::move(texture), colour, identity, depthFlag_, planDepth);
  } else if (useTileShader_) {
    if (auto* shader = dynamic_cast<TileWideLineShader*>(GetShader(kShaderTileWideLine)))
      shader->AddItem(geom_, std::move(texture), colour, identity);
  } else if (auto* shader = dynamic_cast<AlphaWideLineShader*>(GetShader(kShaderAlphaWideLine))) {
    shader->AddItem(geom_, std::move(texture), colour, identity, kUnsortedDepth, depthFlag_);
  }
}

// The box covers the source points only: the flattening height, the height offset and the band's
// width are not included.
void WideLine::ExtendBounds(Box3& box) const {
  for (const std::vector<Point3>& curve : curves_)
    for (const Point3& p : curve) box.AddPoint(p);
}

}  // namespace caldrix

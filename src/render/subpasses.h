#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/float4.h"
#include "foundation/math/matrix.h"
#include "foundation/math/plane.h"
#include "render/device/renderpass.h"

// The renders made inside a view's frame before the view itself is drawn: depth maps seen from
// the sun (four cascades), from spot lights and from above (snow cover), and mirrored copies of
// the scene for reflecting surfaces. Each makes its own pass and puts the previous one back on
// every way out. UI thread only.

namespace caldrix {

class Object;

namespace platform::gpu {
class View;
}

// What the sub-passes ask of the open design; the scene installs one.
class SubPassScene {
 public:
  virtual ~SubPassScene();
  // The shadow casters whose grid cells meet `lightBox` (light space, after `lightView`) in x
  // and y, and in z too with `testDepth`; widens [zMin, zMax] by their light-space depth.
  virtual void QueryShadowCasters(std::vector<Object*>& casters, const Matrix& lightView,
                                  const Box3& lightBox, float& zMin, float& zMax,
                                  bool testDepth) = 0;
  // Queues the scene's snow-depth items for the current pass.
  virtual void QueueSnowDepth() = 0;
  // True when the scene's last update rebuilt an object.
  virtual bool RebuiltInLastUpdate() = 0;
  // Has the reflecting objects seen in the current pass queue their mirrors.
  virtual void QueueMirrors() {}
};
void SetSubPassScene(SubPassScene* scene);
SubPassScene* GetSubPassScene();

// Cascade near and far planes (inches): each starts a tenth of the previous one's far plane
// before it, so that neighbouring cascades overlap.
inline constexpr std::array<std::array<float, 2>, 4> kCascadePlanes = {
    {{6.0f, 240.0f}, {216.0f, 720.0f}, {648.0f, 2160.0f}, {1944.0f, 8640.0f}}};

// The cascade map edge of a "ShadowQual" value: 0..3 give 1024..8192, anything else 2048.
int CascadeMapEdge(int shadowQuality);
// Which cascades an interactive frame redraws while the camera stands still and nothing was
// rebuilt: cascade 0 and the round-robin entry of the frame counter (3, 1, 2, 1, 0, 1, 2, 1).
// With `full` every cascade.
std::array<bool, 4> CascadesToUpdate(bool full, uint32_t frameCounter);
// Which cascade a coarse frame of a moving camera redraws: none on even frames, on odd ones
// the round-robin entry of half the frame counter. The maps not redrawn keep the shadows they
// hold where they fall; the far ones, redrawn more often, cover what the near ones no longer
// hold, at the coarse picture's fewer pixels.
std::array<bool, 4> CascadesToUpdateWhileMoving(uint32_t frameCounter);

// The integer rectangle of a float screen box: each value rounded half away from zero, sides
// in increasing order; an inverted box gives the empty rectangle.
PassRect ToRect(const Box2& box);

// The light view of one cascade before snapping: the sub-frustum of the pass between `nearPlane`
// and `farPlane` is bounded by a sphere of `radius` about its centre; the view puts that centre
// at the origin and turns the sun's direction onto +z. The translation's x and y are then
// snapped to whole texels of a map `edge` pixels wide.
struct CascadeFrame {
  Matrix lightView;
  float radius = 0.0f;
};
CascadeFrame ComputeCascadeFrame(const RenderPass& pass, float nearPlane, float farPlane, int edge);
// The orthographic projection of a cascade: x and y over -radius..radius, z over near..far.
Matrix CascadeProjection(float radius, float nearDepth, float farDepth);

// The depth map of a perspective light (spot-light shadows) into `depthView`, `edge` pixels
// square, of the scene's casters inside the light's frustum.
void RenderShadowDepthView(const platform::gpu::View& depthView, const Matrix& lightView,
                           const Matrix& lightProjection, int edge, float fieldOfView,
                           float farDistance, float nearDistance);

// The depth map of the scene's snow-depth items seen through `view` and `projection`, 1024
// pixels square, into `depthView`.
void RenderSnowDepth(const platform::gpu::View& depthView, const Matrix& view,
                     const Matrix& projection, float nearPlane, float farPlane);

// The camera and projection of the reflection in a mirror `plane` (unit normal) seen through
// `pass` over the pixel rectangle `rect`: the view mirrored about the plane (raised 0.1 for a
// horizontal mirror) and an off-centre projection of the rectangle whose near plane is the
// mirror (moved half an inch behind a vertical one).
struct MirrorView {
  Matrix view;
  Matrix projection;
};
MirrorView ComputeMirrorView(const RenderPass& pass, const PassRect& rect, const Plane& plane);

// Renders the reflection of the scene in the mirror of bounding box `box` and plane `plane` into
// `target` (the target set's reflection target when none), over the mirror's rectangle on
// screen. False, with nothing rendered, when the mirror is off screen or seen from behind.
bool RenderMirror(const Box3& box, const Plane& plane,
                  const platform::gpu::View* target = nullptr);

// The shader that holds the frame's mirrors renders each of them through `RenderMirror`.
class MirrorRenderer {
 public:
  virtual ~MirrorRenderer();
  virtual void RenderMirrors() = 0;
};

}  // namespace caldrix

#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/math/matrix.h"
#include "foundation/math/point3.h"
#include "platform/gpu.h"
#include "render/device/rendertarget.h"
#include "render/framereuse.h"

namespace caldrix {

namespace platform {
class GlContext;
class GlViewport;
}  // namespace platform

class BoxGeom;
class GlobalIllumination;
class MeshRenderGeomFactory;
class Object;
class ProbeMgr;
class PtTracer;
class PyramidGeom;
class RenderItems;
class RenderPass;
class RenderProgress;
class ScreenQuadGeom;
class TempBufferMgr;

// The kinds of the device's shared samplers, in bank order.
enum class SamplerKind {
  kAnisotropicWrap,
  kLinearWrap,
  kAnisotropicClamp,
  kLinearClamp,
  kPointWrap,
  kPointClamp,
  kAnisotropicBorder,
  kAnisotropicWhiteBorder,
  kShadowComparison,
  kPointBorder,
};
inline constexpr int kSamplerKinds = 10;
inline constexpr int kRasterStates = 17;

// Device types as the "DeviceType" setting and the log name them.
inline constexpr int kDeviceSoftware = 0;
inline constexpr int kDeviceDx10Class = 1;
inline constexpr int kDeviceDx11Class = 2;

// A square depth map for spot-light shadows.
struct ShadowTarget {
  int size = 0;
  platform::gpu::Texture texture;
  platform::gpu::View depthView;
  platform::gpu::View shaderResourceView;
};

// The single owner of everything the renderer shares: the GPU context, shared samplers and
// rasterizer states, the pass constant buffer, default geometry, the two temporary-buffer
// pools, the default target set and pass. Exactly one device exists; it lives on the UI thread.
//
// All drawing happens in framebuffer objects. Without a window the device makes its own
// context on the surfaceless platform and its back buffer is an off-screen texture; with a
// window the back buffer is copied (flipped) to the window when presented.
class RenderDevice {
 public:
  // Sets the defaults and makes this the program's device.
  RenderDevice();
  ~RenderDevice();
  RenderDevice(const RenderDevice&) = delete;
  RenderDevice& operator=(const RenderDevice&) = delete;

  // Builds everything except the shader table on `context` (current on this thread), or on a
  // context of its own when `context` is null: one that shares with the windows when the
  // program runs on a display, else a headless one. Width and height are the back-buffer
  // size (each at least 2); the display size only goes to the log (0 when there is none).
  // Without an OpenGL 4.5 core device the program ends through the fatal-error report.
  void Create(platform::GlContext* context, int width, int height, int displayWidth = 0,
              int displayHeight = 0);
  // Fits the back buffer to a new size (each dimension at least 4).
  void Resize(int width, int height);
  // Releases everything; the device can be created again afterwards.
  void Release();
  // Once per frame: a lost context or a pending driver error goes to the device-error path
  // (which ends the program); true when the device is fine.
  bool CheckStatus();

  // The entry point of every render: renders the current pass (its items, or the whole scene
  // when `items` is null) as one frame or as an accumulation of jittered samples, then copies
  // the scene colour to the target set's output view. `clearColour` is packed {r, g, b, a}
  // from the low byte up. Returns false when the render was cancelled; the output is then
  // left as it was.
  bool RenderFrame(RenderItems* items, uint32_t clearColour, RenderProgress* progress);
  // One frame of the shader table into the current pass. Inside another frame of this device
  // it only clears the targets. False when the progress reported a cancel.
  bool RenderPasses(RenderItems* items, const float clearColour[4], RenderProgress* progress,
                    bool synchronous);
  // The average of jittered samples into the scene colour. On a cancel the saved pass is
  // current again, nothing is averaged and false is returned.
  bool RenderAccumulated(RenderItems* items, const float clearColour[4], RenderProgress* progress);
  // The shader table's ranges of one frame into `pass`, between the shaders' begin and end
  // (the part of `RenderPasses` that holds the pass guard). With the path tracer active in a
  // final 3D pass it traces one sample of every pixel after the geometry; false when the
  // progress then reports a cancel (the frame ends there, its shaders ended).
  // `endsFrame` false leaves the frame's shaders and items as they are, to be drawn again.
  bool DrawShaderFrame(RenderPass& pass, RenderItems* items, bool synchronous,
                       RenderProgress* progress = nullptr, bool queued = false,
                       bool endsFrame = true);
  // Ends the shaders' frame and its temporary buffers.
  void EndQueuedFrame();
  // `RenderPasses` of the whole scene for the current pass, whose frame is queued already
  // (between the shaders' begin and its items' queueing).
  void RenderQueuedPasses(const float clearColour[4], bool endsFrame = true);
  // `RenderQueuedPasses` only around `changed` (pixels of the current pass) when the frame
  // queued differs from the one drawn last only there: the last picture stays outside. The
  // part of the picture that changed (`changed` and the reach of the passes that read their
  // neighbours).
  PassRect RenderQueuedChange(const PassRect& changed, const float clearColour[4],
                              bool endsFrame = true);
  // The last picture moved by `pan`, then `RenderQueuedChange` of each of its strips.
  void RenderQueuedPan(const FrameReuse::Pan& pan, const float clearColour[4]);
  // `changeKeep` made, or made again, for a scene colour of `scene`.
  void KeepChangeTarget(const platform::gpu::TextureDesc& scene);
  // Draws `items` over the picture of the current pass: nothing is cleared or copied, and only
  // the plan's items are drawn (overlays such as the logo stamp, after a frame's shaders have
  // ended). Inside a frame's shaders it draws nothing.
  void DrawOverlay(RenderItems& items);
  // Waits until the GPU has finished all submitted work; never hangs on a lost context.
  void WaitForGpu();
  // The driver reset the context (the device was removed, hung or reset): nothing it drew
  // since can be trusted. `simulateRemoval` makes it answer true (tests).
  bool DeviceRemoved() const;
  bool simulateRemoval = false;
  // Shows the back buffer in the swap chain's window with the sync interval of "Vsync" (0 or
  // 1). Headless (no swap chain) there is nothing to show. A lost device goes
  // to `ReportDeviceError`; a picture the window refuses (a size it no longer has) is logged
  // there and the old picture stays.
  void Present(int syncInterval);

  // The four sun-shadow cascades of the current 3D pass, for `items` (when they cast shadows)
  // or the scene's casters: the maps are (re)made at the "ShadowQual" edge, cascade 0 always
  // and the others fully or round-robin (see `CascadesToUpdate`); each rendered cascade's
  // view-projection goes to `matrices`.
  void RenderSunShadows(RenderItems* items, std::array<Matrix, 4>& matrices);
  // Draws cascade `cascade` of the current (cascade) pass with the depth shaders 75 to 80.
  void RenderShadowCascade(RenderItems* items, int cascade, const std::vector<Object*>& casters);
  // The rasterizer state a depth shader uses in the current pass for a cull type (0 none,
  // 1 back faces, 2 front faces; swapped in a mirrored pass), with the depth bias of the pass's
  // kind of depth map.
  const platform::gpu::RasterState& GetDepthRasterState(int cullType) const;
  // The unbiased rasterizer state of a cull type in the current pass (swapped when mirrored).
  const platform::gpu::RasterState& GetCullState(int cullType) const;

  const platform::gpu::Sampler& GetSampler(bool highQualityBank, SamplerKind kind) const;
  const platform::gpu::RasterState& GetRasterState(int index) const;
  const platform::gpu::View& BackBufferView() const { return backBufferView_; }
  RenderTargetSet& DefaultTargetSet() const { return *defaultTargetSet_; }
  RenderPass& DefaultPass() const { return *defaultPass_; }
  TempBufferMgr& VertexTemporaries() const { return *vertexTemporaries_; }
  TempBufferMgr& IndexTemporaries() const { return *indexTemporaries_; }
  const ScreenQuadGeom& ScreenQuad() const { return *screenQuad_; }
  const PyramidGeom& Pyramid() const { return *pyramid_; }
  const BoxGeom& Box() const { return *box_; }
  bool IsCreated() const { return created_; }

  int width = 0;
  int height = 0;
  std::string adapterText;  // "<renderer> (<version>)"
  bool lowMemory = false;
  int deviceType = kDeviceDx11Class;
  std::string featureLevel = "4.5";
  bool virtualMachine = false;
  bool integratedGpu = false;
  platform::gpu::Buffer passConstantBuffer;        // 624 bytes, slot 0
  platform::gpu::Buffer identityInstanceBuffer;    // one mesh instance record, 116 bytes
  std::array<ShadowTarget, 5> smallShadowTargets;  // 64 .. 1024 pixels
  int cascadeSize = 0;
  Point3 cascadeEye{9999999.0f, 0.0f, 0.0f};  // x 9999999 forces a full cascade update
  // The sun angles (about x, about y) the cascades were last rendered for; another sun
  // updates every cascade, so that no cascade keeps the old sun's shadows.
  std::array<float, 2> cascadeSunAngles{};
  // The sun-shadow cascades (R16 depth storage, `cascadeSize` pixels square).
  std::array<ShadowTarget, 4> cascades;
  // What the sun lighting reads of the cascades: each one's view-projection as last rendered
  // and the number of the pass they were rendered for.
  std::array<Matrix, 4> cascadeMatrices{};
  uint32_t cascadePassNumber = 0;
  // The window the outermost interactive frames are shown in; none when headless.
  platform::GlViewport* swapChain = nullptr;
  // Pictures shown since the device was made, and the sync interval of the last present
  // ("Vsync": 0 or 1); statistics and tests.
  uint64_t presentCount = 0;
  int lastSyncInterval = -1;
  int renderDepth = 0;
  int dimDepth = 0;
  bool passGuard = false;
  // What of the last outermost frame's picture changes with time alone (reset as each one
  // starts): it drew items that move with the animation clock, or its exposure is still
  // adapting. The interactive view keeps drawing while either holds.
  bool pictureAnimated = false;
  bool pictureSettling = false;
  // The still plan's last picture, shown again while its frame would draw the same.
  FrameReuse frameReuse;
  bool highQualityMode = false;
  // Set by the frame while a view other than the perspective is rendered into a picture file
  // or for the printer: such a picture shows the plan grid as the screen does, whatever the
  // print setting says.
  bool imageExport = false;
  int outputResolution = 96;
  bool noAccumulation = false;
  float jitter[2] = {0.0f, 0.0f};
  // The sums of an accumulated render (R16G16B16A16 float); remade for another pass size.
  RenderTarget accumulation;
  int accumulationWidth = 0;
  int accumulationHeight = 0;
  // The last picture around a change while the change is drawn again (same format and size as
  // the scene colour of the pass).
  RenderTarget changeKeep;
  // While a frame is drawn again only in part: that part, in pixels of its pass. Plant symbols
  // wholly outside it are left out.
  std::optional<PassRect> drawingPart;
  // The environment probes of the 3D passes; made with the device, dropped with it.
  std::unique_ptr<ProbeMgr> probeMgr;
  // The path tracer of the final render under way; none otherwise. Whoever starts a
  // path-traced render makes it and deletes it after the frame; the release deletes it too.
  std::unique_ptr<PtTracer> pathTracer;
  // The live global illumination; made with the shader table on devices of the Direct3D 11
  // class, none otherwise.
  std::unique_ptr<GlobalIllumination> globalIllumination;
  // Whether the current pass is one the path tracer traces: a final 3D pass while it is
  // active.
  bool TracesPass(const RenderPass& pass) const;
  // The end of a path-traced render: the averaged scene colour read back, denoised (guided by
  // the G-buffer's albedo and normals) and copied back.
  void DenoiseSceneColour(RenderTargetSet& set, int width, int height);

 private:
  bool CreateBackBuffer(int width, int height);

  bool created_ = false;
  int resizeDepth_ = 0;
  std::unique_ptr<platform::GlContext> ownContext_;
  platform::gpu::Texture backBuffer_;
  platform::gpu::View backBufferView_;
  std::array<platform::gpu::Sampler, 2 * kSamplerKinds> samplers_;
  std::array<platform::gpu::RasterState, kRasterStates> rasterStates_{};
  std::unique_ptr<TempBufferMgr> vertexTemporaries_;
  std::unique_ptr<TempBufferMgr> indexTemporaries_;
  std::unique_ptr<ScreenQuadGeom> screenQuad_;
  std::unique_ptr<PyramidGeom> pyramid_;
  std::unique_ptr<BoxGeom> box_;
  std::unique_ptr<MeshRenderGeomFactory> meshFactory_;
  std::unique_ptr<RenderTargetSet> defaultTargetSet_;
  std::unique_ptr<RenderPass> defaultPass_;
};

// The program's device, or none before it is constructed.
RenderDevice* Device();

// The one place a failed GPU call goes: logs it and hands it to `ReportDeviceError`. Returns
// true for success. `file` is the short name of the calling source file.
bool CheckGpuResult(platform::gpu::Status status, const char* file, int line);

// What a device error means for the program: the device is gone (removed, hung by our own
// work, reset for another program's) and only a fresh process can draw again, or a call
// failed for another reason.
enum class DeviceFailure { kOther, kRemoved, kHung, kReset };
// What the application does with a device error once it is logged (a restart on a lost
// device, else the fatal error). It may return only when it has nothing to do (a restart is
// already under way).
using DeviceErrorHandler = std::function<void(DeviceFailure failure)>;
// Replaces the handler; an empty one restores the default: every device error is fatal.
void SetDeviceErrorHandler(DeviceErrorHandler handler);

// A device error (a failed call nothing handles on the spot, or a lost context): logs it with
// its reason and hands it to the installed handler; without one it ends the program through
// the fatal-error report, which saves a recovery copy of the design.
void ReportDeviceError(platform::gpu::Status status, std::string_view detail);

}  // namespace caldrix

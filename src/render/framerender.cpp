#include "render/framerender.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

#include "foundation/log.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "persist/settings.h"
#include "platform/glviewport.h"
#include "platform/gpu.h"
#include "render/device/buffermgr.h"
#include "render/device/device.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/framereuse.h"
#include "render/globalillumination.h"
#include "render/pathtracer/integrator/pttracer.h"
#include "render/probemgr.h"
#include "render/shaders/lights/sunlight.h"
#include "render/shaders/meshdraw.h"
#include "render/shaders/post/postprocess.h"
#include "render/shaders/shadertable.h"
#include "render/subpasses.h"
#include "render/textures/pictureops.h"
#include "render/textures/texutils.h"

namespace caldrix {

namespace gpu = platform::gpu;

const std::array<std::array<float, 2>, kJitterSamples> kJitterTable = {{
    {0.0f, 0.0f},
    {-0.224644f, 0.431068f},
    {0.184325f, -0.217505f},
    {-0.509619f, 0.513162f},
    {0.055028f, -0.709967f},
    {-0.236042f, -0.154659f},
    {0.008255f, -0.302318f},
    {0.080635f, 0.621373f},
    {-0.324303f, -0.429244f},
    {0.182176f, 0.150901f},
    {0.57403f, -0.262069f},
    {0.563248f, 0.362845f},
    {-0.211487f, -0.715126f},
    {0.312255f, -0.051146f},
    {-0.13468f, 0.656888f},
    {0.353053f, -0.437191f},
    {0.250988f, -0.702991f},
    {-0.079733f, 0.193216f},
    {-0.646528f, -0.349529f},
    {0.378448f, 0.426024f},
    {0.023671f, 0.410815f},
    {-0.292971f, 0.121333f},
    {0.561539f, -0.496717f},
    {-0.452343f, 0.319414f},
    {0.567857f, 0.046971f},
    {-0.085571f, -0.524871f},
    {-0.529657f, -0.121562f},
    {-0.532378f, 0.102934f},
    {0.741935f, -0.040957f},
    {0.385076f, 0.135578f},
    {-0.723522f, 0.058401f},
    {0.14098f, -0.495994f},
}};

JitteredCamera JitterCamera(const RenderPass& pass, int sample, int width, int height) {
  const std::array<float, 2>& entry = kJitterTable[static_cast<size_t>(sample % kJitterSamples)];
  JitteredCamera camera{pass.view, pass.projection, {0.0f, 0.0f}};
  if (entry[0] == 0.0f && entry[1] == 0.0f) return camera;
  if (pass.kind != kPassPerspective) {
    // A plan pass's pixel is `pixelSize` world units wide: moving the camera moves every point
    // by the same part of a pixel.
    camera.jitter[0] = pass.pixelSize * 1.5f * entry[0];
    camera.jitter[1] = pass.pixelSize * 1.5f * entry[1];
    Matrix offset;
    offset.TranslateXYZ(camera.jitter[0], camera.jitter[1], 0.0f);
    camera.view.Multiply(offset);
    return camera;
  }
  // Moving a perspective camera would move near points by many pixels and far ones by none, a
  // blur like a lens's; the picture itself moves instead, every point by the same part of a
  // pixel (at most half of one).
  camera.jitter[0] = kPerspectiveJitterSpread * entry[0];
  camera.jitter[1] = kPerspectiveJitterSpread * entry[1];
  Matrix offset;
  offset.TranslateXYZ(2.0f * camera.jitter[0] / static_cast<float>(std::max(width, 1)),
                      -2.0f * camera.jitter[1] / static_cast<float>(std::max(height, 1)), 0.0f);
  camera.projection.Multiply(offset);
  return camera;
}

RenderItems::~RenderItems() = default;
RenderProgress::~RenderProgress() = default;
LogoStamp::~LogoStamp() = default;

namespace {

FrameQueue& QueueHook() {
  static FrameQueue queue;
  return queue;
}

LogoStamp*& LogoHook() {
  static LogoStamp* stamp = nullptr;
  return stamp;
}

// The frame's draws: the given items, else what the application queues.
void QueueFrameItems(RenderItems* items) {
  if (items) {
    items->Queue();
  } else if (QueueHook()) {
    QueueHook()();
  }
}

constexpr uint32_t kAccumulationProgressText = 10608;

// Render-mode bits of the passes that render sun shadows, update probes and render mirrors.
constexpr uint32_t kSunShadowMasks = 0x6B3;
constexpr uint32_t kProbeMasks = 0x3;
constexpr uint32_t kMirrorMasks = 0x203;
constexpr int kShaderMirrorMask = 153;

// Render-mode bits of the passes that draw the post-processing, outline and interface range.
constexpr uint32_t kPostProcessMasks = 0x42E3;
constexpr uint32_t kAccumulatingMasks = 0x62;

void DrawRange(int first, int last) {
  for (int index = first; index <= last; ++index)
    if (Shader* shader = GetShader(index)) shader->Draw();
}

void ClearTargets(const RenderTargetSet& set, const float clearColour[4]) {
  if (set.depthView) gpu::ClearDepthStencil(set.depthView, 1.0f, 0);
  ClearIfMade(set.colour, clearColour);
  set.ClearGBuffer();
  set.ClearMask();
  ClearIfMade(set.sceneColour, clearColour);
}

// How far the passes that read their neighbours reach: the anti-aliasing's edge search (eight
// steps of two pixels each way, its ends and the contrast of the edges beside), its blend and
// the sharpening after it, with room to spare.
constexpr int kChangeReach = 32;

// A change is drawn alone while the part drawn again, twice the reach around it, is at most
// half of the picture: beyond that the copies it takes cost more than they save.
bool WorthDrawingAlone(const PassRect& changed, int width, int height) {
  if (changed.left >= changed.right || changed.top >= changed.bottom) return false;
  const int64_t w = std::min(changed.right - changed.left + 4 * kChangeReach, width);
  const int64_t h = std::min(changed.bottom - changed.top + 4 * kChangeReach, height);
  return 2 * w * h <= int64_t{width} * height;
}

// The strips of a moved picture are drawn alone while what they draw again, twice the reach
// around each, is at most half of the picture.
bool WorthDrawingStrips(const std::vector<PassRect>& strips, int width, int height) {
  int64_t drawn = 0;
  for (const PassRect& strip : strips) {
    const PassRect part = ClampedToPicture(strip.GrownBy(2 * kChangeReach), width, height);
    if (!part.IsEmpty()) drawn += int64_t{part.right - part.left} * int64_t{part.bottom - part.top};
  }
  return 2 * drawn <= int64_t{width} * height;
}

std::array<int, 4> ClipOf(const PassRect& rect) {
  return {rect.left, rect.top, rect.right, rect.bottom};
}

uint32_t ToSize(int value) { return static_cast<uint32_t>(std::max(value, 0)); }

// Counts nested frames; down again on every way out.
class DepthScope {
 public:
  explicit DepthScope(int& depth) : depth_(depth) { ++depth_; }
  ~DepthScope() { --depth_; }
  DepthScope(const DepthScope&) = delete;
  DepthScope& operator=(const DepthScope&) = delete;

 private:
  int& depth_;
};

// Holds the pass guard for one frame and releases it on every way out.
class GuardScope {
 public:
  explicit GuardScope(bool& guard) : guard_(guard) { guard_ = true; }
  ~GuardScope() { guard_ = false; }
  GuardScope(const GuardScope&) = delete;
  GuardScope& operator=(const GuardScope&) = delete;

 private:
  bool& guard_;
};

}  // namespace

void SetFrameQueue(FrameQueue queue) { QueueHook() = std::move(queue); }
void SetLogoStamp(LogoStamp* stamp) { LogoHook() = stamp; }

std::string AccumulationProgressText(int percent) {
  return FillNumberPlaceholder(GetResString(kAccumulationProgressText), percent);
}

bool UsesAccumulation(const RenderPass& pass, bool highQualityMode, bool noAccumulation) {
  if (noAccumulation) return false;
  if (pass.mask == kRenderMirror && highQualityMode) return true;
  return (pass.mask & kAccumulatingMasks) != 0 && pass.options.viewMode != 1;
}

bool AccumulatesSynchronously(bool integratedGpu, int width, int height) {
  return integratedGpu || width > 4000 || height > 4000;
}

std::array<float, 4> UnpackClearColour(uint32_t packed) {
  std::array<float, 4> rgba{};
  for (int i = 0; i < 4; ++i)
    rgba[static_cast<size_t>(i)] = static_cast<float>((packed >> (8 * i)) & 0xFF) / 255.0f;
  return rgba;
}

std::vector<PassRect> PictureTiles(int width, int height, int edge) {
  const PassRect whole{0, 0, width, height};
  if (edge < 2 || (width <= edge && height <= edge)) return {whole};
  const int columns = (width + edge - 1) / edge;
  const int rows = (height + edge - 1) / edge;
  const int tileWidth = (width + columns - 1) / columns;
  const int tileHeight = (height + rows - 1) / rows;
  std::vector<PassRect> tiles;
  tiles.reserve(static_cast<size_t>(columns) * static_cast<size_t>(rows));
  for (int row = 0; row < rows; ++row) {
    const int top = std::min(row * tileHeight, height - tileHeight);
    for (int column = 0; column < columns; ++column) {
      const int left = std::min(column * tileWidth, width - tileWidth);
      tiles.push_back({left, top, left + tileWidth, top + tileHeight});
    }
  }
  return tiles;
}

Matrix TileProjection(const Matrix& projection, int width, int height, const PassRect& tile) {
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  const float tileWidth = static_cast<float>(tile.right - tile.left);
  const float tileHeight = static_cast<float>(tile.bottom - tile.top);
  // The tile's centre in the whole picture's device coordinates (y up, pixel rows down).
  const float centreX = static_cast<float>(tile.left + tile.right) / w - 1.0f;
  const float centreY = 1.0f - static_cast<float>(tile.top + tile.bottom) / h;
  const float scaleX = w / tileWidth;
  const float scaleY = h / tileHeight;
  // Applied after the projection, in clip space: the offset goes with w, so the same matrix
  // serves an orthographic and a perspective projection.
  Matrix tileMatrix;
  tileMatrix.m[0][0] = scaleX;
  tileMatrix.m[1][1] = scaleY;
  tileMatrix.m[3][0] = -centreX * scaleX;
  tileMatrix.m[3][1] = -centreY * scaleY;
  Matrix result = projection;
  result.Multiply(tileMatrix);
  return result;
}

bool RenderDevice::RenderFrame(RenderItems* items, uint32_t clearColour, RenderProgress* progress) {
  DepthScope depth(renderDepth);
  if (renderDepth == 1) pictureAnimated = pictureSettling = false;
  const std::array<float, 4> clear = UnpackClearColour(clearColour);
  RenderPass* pass = CurrentPass();
  if (!pass) return false;
  // A picture for a file lets go of its global-illumination buffers on every way out.
  struct EndPicture {
    GlobalIllumination* gi;
    ~EndPicture() {
      if (gi) gi->EndPicture();
    }
  } endPicture{renderDepth == 1 && pass->mask == kRenderFinal ? globalIllumination.get() : nullptr};
  RenderTargetSet* set = pass->targetSet;
  if (set && (pass->kind == kPassPerspective || pass->kind == kPassDepthOnly) && renderDepth == 1) {
    if (pass->accumulationSample == 0) {
      if ((pass->mask & kSunShadowMasks) && (pass->options.passSwitches & kEffectSunShadows)) {
        SunShadowShader* sunShadow = GetSunShadowShader();
        if (sunShadow) sunShadow->CheckReload();
        RenderSunShadows(items, cascadeMatrices);
        cascadePassNumber = pass->passNumber;
        if (sunShadow) sunShadow->TakeCascades(cascadeMatrices, cascades, cascadeSize);
      }
      if ((pass->mask & kProbeMasks) && probeMgr) probeMgr->Update();
      if (globalIllumination && !pathTracer) {
        const bool sunShadows =
            (pass->mask & kSunShadowMasks) && (pass->options.passSwitches & kEffectSunShadows);
        globalIllumination->PrepareVolume(
            *pass, [items] { QueueFrameItems(items); }, sunShadows);
        RenderPass::Apply(pass);
      }
    }
    set->ClearOverlay();
    if ((pass->mask & kMirrorMasks) && (pass->options.passSwitches & kEffectMirrors)) {
      if (auto* mirrors = dynamic_cast<MirrorRenderer*>(GetShader(kShaderMirrorMask)))
        mirrors->RenderMirrors();
    }
  }
  const bool accumulates = UsesAccumulation(*pass, highQualityMode, noAccumulation);
  // A still plan's frame is queued first: when it would draw what the last one drew, the last
  // picture is shown again.
  const bool keepable = renderDepth == 1 && !items && !accumulates && !passGuard && set &&
                        pass->kind == kPassPlan && pass->mask == kRenderInteractive &&
                        !pass->headset;
  std::optional<uint64_t> key;
  FrameReuse::Frame frame;
  std::optional<PassRect> changed;
  if (keepable) {
    const uint64_t queuedFrom = gpu::WriteSerial();
    BeginShaderFrame();
    frame.items.reserve(frameReuse.LastFrameItems());
    {
      FrameReuse::QueueScope queued;
      QueueFrameItems(nullptr);
      key = FrameReuse::QueuedFrameKey(*this, *pass, queued, &frame);
    }
    if (frameReuse.Keeps(key, set, queuedFrom)) {
      EndQueuedFrame();
      ++frameReuse.framesKept;
      if (!pass->headset) {
        const Settings* settings = Settings::Global();
        Present(settings && settings->Vsync ? 1 : 0);
      }
      return true;
    }
    // A frame that differs from the last only in a few items that say where they draw is
    // drawn again only there.
    if (key) changed = frameReuse.ChangedRect(frame, set, queuedFrom, pass->width, pass->height);
    // The picture of a moving camera slid by whole pixels over a frame otherwise the same
    // moves the last picture: only what that uncovers is drawn again.
    std::optional<FrameReuse::Pan> pan;
    auto refusal = FrameReuse::PanRefusal::kUnkeyed;
    if (key && !changed)
      pan = frameReuse.PanOf(frame, set, queuedFrom, pass->width, pass->height, kChangeReach,
                             refusal);
    if (pan && !WorthDrawingStrips(pan->strips, pass->width, pass->height)) {
      pan.reset();
      refusal = FrameReuse::PanRefusal::kNotWorth;
    }
    if (changed && WorthDrawingAlone(*changed, pass->width, pass->height)) {
      changed = RenderQueuedChange(*changed, clear.data());
      ++frameReuse.framesDrawnInPart;
    } else if (pan) {
      changed.reset();
      RenderQueuedPan(*pan, clear.data());
      ++frameReuse.framesPanned;
    } else {
      // A moving frame says why it did not slide; one changed in place did not slide at all.
      if (frame.slides && !changed) frameReuse.PanRefused(refusal);
      changed.reset();
      RenderQueuedPasses(clear.data());
    }
  } else if (accumulates) {
    if (!RenderAccumulated(items, clear.data(), progress)) return false;
  } else {
    RenderPasses(items, clear.data(), nullptr, highQualityMode);
  }
  pass = CurrentPass();
  set = pass->targetSet;
  if (set && set->outputView && set->outputView != &set->sceneColour.renderTargetView) {
    if (changed) gpu::ClipFrame(ClipOf(*changed), ToSize(pass->width), ToSize(pass->height));
    if (CopyShader* copy = GetCopyShader())
      copy->Copy(*set->outputView, set->sceneColour.shaderResourceView, pass->width, pass->height);
    if (changed) gpu::ClipFrame(std::nullopt, 0, 0);
  }
  // A picture that moves by itself is never kept; one that moves with the clocks, which the
  // items leave out, is not told by them either.
  if (keepable) {
    if (!key || pictureAnimated) {
      frameReuse.Drawn(std::nullopt, set);
    } else {
      frameReuse.Drawn(pictureSettling ? std::nullopt : key, set, std::move(frame));
    }
  }
  if (pass->mask == kRenderInteractive && !pass->headset && !items) {
    const Settings* settings = Settings::Global();
    Present(settings && settings->Vsync ? 1 : 0);
  }
  return true;
}

void RenderDevice::Present(int syncInterval) {
  lastSyncInterval = syncInterval;
  if (!swapChain) return;
  const gpu::Fence fence = gpu::Fence::Insert();
  const platform::Size size{width, height};
  // The window's own swap interval holds "Vsync": start-up sets it before the windows are made
  // (`platform::SetSwapInterval`); the interval of this picture is kept (`lastSyncInterval`).
  if (swapChain->Present(backBufferView_, size, fence)) ++presentCount;
  CheckGpuResult(gpu::CheckContext(), "framerender", __LINE__);
}

bool RenderDevice::RenderPasses(RenderItems* items, const float clearColour[4],
                                RenderProgress* progress, bool synchronous) {
  for (uint32_t unit = 0; unit < 8; ++unit) gpu::BindTexture(unit, nullptr);
  RenderPass* pass = CurrentPass();
  if (!pass) return true;
  if (pass->targetSet) ClearTargets(*pass->targetSet, clearColour);
  if (passGuard) return true;
  {
    GuardScope guard(passGuard);
    if (!DrawShaderFrame(*pass, items, synchronous, progress)) return false;
  }
  // Outside the guard: the stamp's own pass draws shaders of the table again.
  if ((pass->mask & kLogoStampMasks) && LogoHook()) LogoHook()->Draw();
  return true;
}

void RenderDevice::RenderQueuedPasses(const float clearColour[4], bool endsFrame) {
  for (uint32_t unit = 0; unit < 8; ++unit) gpu::BindTexture(unit, nullptr);
  RenderPass* pass = CurrentPass();
  ClearTargets(*pass->targetSet, clearColour);
  {
    GuardScope guard(passGuard);
    DrawShaderFrame(*pass, nullptr, highQualityMode, nullptr, true, endsFrame);
  }
  if ((pass->mask & kLogoStampMasks) && LogoHook()) LogoHook()->Draw();
}

void RenderDevice::KeepChangeTarget(const gpu::TextureDesc& scene) {
  const gpu::TextureDesc* kept = changeKeep.texture ? &changeKeep.texture.Desc() : nullptr;
  if (kept && kept->width == scene.width && kept->height == scene.height &&
      kept->format == scene.format)
    return;
  changeKeep = RenderTarget();
  CheckGpuResult(CreateRenderTarget(scene.format, static_cast<int>(scene.width),
                                    static_cast<int>(scene.height), &changeKeep),
                 "framerender", __LINE__);
}

PassRect RenderDevice::RenderQueuedChange(const PassRect& changed, const float clearColour[4],
                                          bool endsFrame) {
  RenderTargetSet& set = *CurrentPass()->targetSet;
  const gpu::TextureDesc& scene = set.sceneColour.texture.Desc();
  KeepChangeTarget(scene);
  // Passes that read their neighbours (the anti-aliasing, the sharpening) spread the change
  // by their reach, and make each pixel from the pixels within their reach: the picture is
  // drawn again out to twice the reach, and is right out to once the reach. Beyond that the
  // last picture is put back.
  const int width = static_cast<int>(scene.width);
  const int height = static_cast<int>(scene.height);
  const PassRect reached = ClampedToPicture(changed.GrownBy(kChangeReach), width, height);
  const PassRect drawn = ClampedToPicture(changed.GrownBy(2 * kChangeReach), width, height);
  gpu::ClipFrame(ClipOf(drawn), scene.width, scene.height);
  gpu::CopyTexture(changeKeep.texture, set.sceneColour.texture);
  drawingPart = drawn;
  RenderQueuedPasses(clearColour, endsFrame);
  drawingPart.reset();
  gpu::ClipFrame(ClipOf(reached), scene.width, scene.height);
  gpu::CopyTexture(changeKeep.texture, set.sceneColour.texture);
  gpu::ClipFrame(ClipOf(drawn), scene.width, scene.height);
  gpu::CopyTexture(set.sceneColour.texture, changeKeep.texture);
  gpu::ClipFrame(std::nullopt, 0, 0);
  return reached;
}

void RenderDevice::RenderQueuedPan(const FrameReuse::Pan& pan, const float clearColour[4]) {
  RenderTargetSet& set = *CurrentPass()->targetSet;
  KeepChangeTarget(set.sceneColour.texture.Desc());
  gpu::ClipFrame(std::nullopt, 0, 0);
  gpu::CopyTexture(changeKeep.texture, set.sceneColour.texture);
  // What the move uncovers holds the pixels left there until its strip is drawn.
  gpu::CopyTextureMoved(set.sceneColour.texture, changeKeep.texture, pan.dx, pan.dy);
  for (size_t i = 0; i < pan.strips.size(); ++i)
    RenderQueuedChange(pan.strips[i], clearColour, i + 1 == pan.strips.size());
}

void RenderDevice::DrawOverlay(RenderItems& items) {
  RenderPass* pass = CurrentPass();
  if (!pass || passGuard) return;
  GuardScope guard(passGuard);
  BeginShaderFrame();
  items.Queue();
  BuildMeshInstanceBuffers(*pass);
  DrawRange(kShaderPlanParent, kShaderPlanParent);
  EndShaderFrame();
}

bool RenderDevice::TracesPass(const RenderPass& pass) const {
  return pathTracer && pathTracer->active &&
         (pass.kind == kPassPerspective || pass.kind == kPassDepthOnly) &&
         pass.mask == kRenderFinal;
}

bool RenderDevice::DrawShaderFrame(RenderPass& pass, RenderItems* items, bool synchronous,
                                   RenderProgress* progress, bool queued, bool endsFrame) {
  if (!queued) {
    BeginShaderFrame();
    QueueFrameItems(items);
  }
  BuildMeshInstanceBuffers(pass);
  if (pass.kind != kPassPlan) {
    DrawRange(1, 29);
    if (synchronous) WaitForGpu();
    // The real-time global illumination, unless a path tracer takes over the lighting.
    if (globalIllumination && !pathTracer) {
      globalIllumination->AddRay(pass);
      if (synchronous) WaitForGpu();
    }
    if (TracesPass(pass)) {
      pathTracer->TracePass();
      if ((progress && progress->IsCancelled()) || pathTracer->failed) {
        EndQueuedFrame();
        return false;
      }
    }
    for (int index = 30; index <= 43; ++index) {
      DrawRange(index, index);
      if (synchronous) WaitForGpu();
    }
    DrawRange(44, 57);
    if (synchronous) WaitForGpu();
  } else {
    DrawRange(kShaderPlanParent, kShaderPlanParent);
    RenderTargetSet* set = pass.targetSet;
    CopyShader* copy = GetCopyShader();
    if (set && copy)
      copy->Copy(set->sceneColour.renderTargetView, set->colour.shaderResourceView, pass.width,
                 pass.height);
    DrawRange(139, 139);
  }
  if (pass.mask & kPostProcessMasks) {
    for (int index = 58; index <= 74; ++index) {
      DrawRange(index, index);
      if (synchronous) WaitForGpu();
    }
  }
  if (endsFrame) EndQueuedFrame();
  return true;
}

void RenderDevice::EndQueuedFrame() {
  EndShaderFrame();
  if (vertexTemporaries_) vertexTemporaries_->EndFrame();
  if (indexTemporaries_) indexTemporaries_->EndFrame();
}

bool RenderDevice::RenderAccumulated(RenderItems* items, const float clearColour[4],
                                     RenderProgress* progress) {
  RenderPass* saved = CurrentPass();
  RenderTargetSet* set = saved->targetSet;
  int count = kAccumulatedSamples;
  const int w = saved->width;
  const int h = saved->height;
  if (!set || w < 1 || h < 1) return RenderPasses(items, clearColour, progress, true);
  // A final 3D render with a path tracer: its scene, tiles and denoiser first; its sample
  // count then sets the number of passes, and the lighting composites its images.
  const bool tracing = pathTracer &&
                       (saved->kind == kPassPerspective || saved->kind == kPassDepthOnly) &&
                       saved->mask == kRenderFinal;
  LightingInputs& lighting = GetLightingInputs();
  struct RestoreLighting {
    LightingInputs& inputs;
    LightingInputs saved;
    ~RestoreLighting() { inputs = saved; }
  } restoreLighting{lighting, lighting};
  if (tracing) {
    if (!pathTracer->Start(w, h, progress)) return false;
    count = pathTracer->samples;
    lighting.pathTracer = true;
    lighting.pathTraced = {&pathTracer->diffuseView, &pathTracer->specularView};
    lighting.pathTracerState[0] = 1.0f;
    lighting.pathTracerState[1] = 1.0f;
  }
  if (!accumulation.texture || accumulationWidth != w || accumulationHeight != h) {
    accumulation = RenderTarget();
    CheckGpuResult(CreateRenderTarget(gpu::Format::kR16G16B16A16Float, w, h, &accumulation),
                   "framerender", __LINE__);
    accumulationWidth = w;
    accumulationHeight = h;
  }
  const bool synchronous = AccumulatesSynchronously(integratedGpu, w, h);
  CopyShader* copy = GetCopyShader();
  AddSampleShader* add = GetAddSampleShader();
  ResolveShader* resolve = GetResolveShader();
  // Whatever way the loop ends, the saved pass is current again and no jitter stays.
  struct Restore {
    RenderDevice* device;
    RenderPass* saved;
    ~Restore() {
      RenderPass::Apply(saved);
      device->jitter[0] = 0.0f;
      device->jitter[1] = 0.0f;
    }
  } restore{this, saved};
  for (int i = 0; i < count; ++i) {
    const JitteredCamera camera = JitterCamera(*saved, i, w, h);
    jitter[0] = camera.jitter[0];
    jitter[1] = camera.jitter[1];
    const Matrix& view = camera.view;
    Matrix world = view;
    world.Invert();
    RenderPass sample;
    RenderPass::InitDefault(sample, kPassPerspective, w, h);
    RenderPassParams params;
    params.kind = saved->kind;
    params.mask = saved->mask;
    params.targetSet = set;
    params.camera = {view, world};
    params.projection = camera.projection;
    params.fieldOfView = saved->fieldOfView;
    params.nearPlane = saved->nearPlane;
    params.farPlane = saved->farPlane;
    params.passNumber = saved->passNumber;
    params.options = &saved->options;
    // A pass over part of its targets (a mirror's rectangle) keeps that part: its projection
    // is made for it.
    params.rect = &saved->viewportRect;
    sample.Setup(params);
    RenderPass::Apply(&sample);
    sample.accumulationSample = i;
    RenderPasses(items, clearColour, progress, synchronous);
    if (progress && progress->IsCancelled()) return false;
    if (tracing && pathTracer->failed) return false;
    WaitForGpu();
    // A device lost between samples ends the render through the device-error path; nothing
    // half accumulated is shown.
    if (!CheckStatus()) return false;
    if (i == 0) {
      if (copy)
        copy->Copy(accumulation.renderTargetView, set->sceneColour.shaderResourceView, w, h);
    } else if (add) {
      add->Add(accumulation.renderTargetView, set->sceneColour.shaderResourceView);
    }
    if (progress && !tracing) {
      const int percent = (i + 1) * 100 / count;
      progress->SetText(AccumulationProgressText(percent));
      progress->SetPos(percent);
      progress->PumpMessages();
      if (progress->IsCancelled()) return false;
    }
    RenderPass::Apply(saved);
  }
  const float scale = 1.0f / static_cast<float>(count);
  const float scales[4] = {scale, scale, scale, scale};
  if (resolve)
    resolve->Resolve(set->sceneColour.renderTargetView, accumulation.shaderResourceView, scales);
  if (tracing) {
    DenoiseSceneColour(*set, w, h);
    LogMessage("Path tracer: %d x %d, scene %.2f s, %d passes %.2f s, denoise %.2f s", w, h,
               pathTracer->buildSeconds, count, pathTracer->passSeconds,
               pathTracer->denoiseSeconds);
  }
  return true;
}

namespace {

// Level 0 of an 8-bit or half-float picture as RGB float triples (bytes / 255).
std::vector<float> PictureTriples(const ScratchImage& picture, int w, int h) {
  std::vector<float> out;
  if (picture.IsEmpty() || static_cast<int>(picture.width()) != w ||
      static_cast<int>(picture.height()) != h)
    return out;
  const bool half = picture.format() == pixelformat::kR16G16B16A16Float;
  const std::span<const uint8_t> level = picture.Level(0);
  const size_t pitch = picture.RowPitch(0);
  out.resize(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      for (int c = 0; c < 3; ++c) {
        float value = 0.0f;
        if (half) {
          uint16_t bits = 0;
          std::memcpy(&bits, level.data() + y * pitch + x * 8 + c * 2, 2);
          value = HalfToFloat(bits);
        } else {
          value = level[y * pitch + static_cast<size_t>(x) * 4 + c] / 255.0f;
        }
        out[(static_cast<size_t>(y) * w + x) * 3 + c] = value;
      }
    }
  }
  return out;
}

// The G-buffer's normals (10-bit unsigned per axis) as unit vectors.
std::vector<float> ReadNormals(const gpu::View& view, int w, int h) {
  std::vector<float> out;
  if (gpu::ReadBytesPerTexel(view.GetFormat()) != 4) return out;
  std::vector<uint32_t> packed(static_cast<size_t>(w) * h);
  if (!gpu::ReadPixels(view, 0, 0, static_cast<uint32_t>(w), static_cast<uint32_t>(h),
                       std::as_writable_bytes(std::span<uint32_t>(packed))))
    return out;
  out.resize(packed.size() * 3);
  for (size_t i = 0; i < packed.size(); ++i) {
    Point3 n{static_cast<float>(packed[i] & 0x3FF) / 1023.0f * 2.0f - 1.0f,
             static_cast<float>((packed[i] >> 10) & 0x3FF) / 1023.0f * 2.0f - 1.0f,
             static_cast<float>((packed[i] >> 20) & 0x3FF) / 1023.0f * 2.0f - 1.0f};
    n.Normalize();
    out[i * 3] = n.x;
    out[i * 3 + 1] = n.y;
    out[i * 3 + 2] = n.z;
  }
  return out;
}

// The G-buffer's linear depth (one float a texel).
std::vector<float> ReadDepth(const gpu::View& view, int w, int h) {
  std::vector<float> out;
  if (gpu::ReadBytesPerTexel(view.GetFormat()) != 4) return out;
  out.resize(static_cast<size_t>(w) * h);
  if (!gpu::ReadPixels(view, 0, 0, static_cast<uint32_t>(w), static_cast<uint32_t>(h),
                       std::as_writable_bytes(std::span<float>(out))))
    out.clear();
  return out;
}

}  // namespace

void RenderDevice::DenoiseSceneColour(RenderTargetSet& set, int w, int h) {
  ScratchImage picture = ReadBackTexture(set.sceneColour.shaderResourceView, false, "Path tracer");
  if (picture.IsEmpty() || picture.format() != pixelformat::kR16G16B16A16Float) {
    ReportFatalError("Error creating texture");
    return;
  }
  std::vector<float> pixels(static_cast<size_t>(w) * h * 4);
  const std::span<const uint8_t> level = picture.Level(0);
  const size_t pitch = picture.RowPitch(0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w * 4; ++x) {
      uint16_t bits = 0;
      std::memcpy(&bits, level.data() + y * pitch + static_cast<size_t>(x) * 2, 2);
      pixels[static_cast<size_t>(y) * w * 4 + x] = HalfToFloat(bits);
    }
  }
  // The surfaces' albedo, normals and depth of the last sample guide the filter along their
  // edges.
  const std::vector<float> albedo = PictureTriples(
      ReadBackTexture(set.colour.shaderResourceView, false, "Path tracer albedo"), w, h);
  const std::vector<float> normals = ReadNormals(set.Normal().shaderResourceView, w, h);
  const std::vector<float> depth = ReadDepth(set.LinearDepth().shaderResourceView, w, h);
  pathTracer->Denoise(
      pixels.data(), static_cast<size_t>(w) * 16, albedo.empty() ? nullptr : albedo.data(),
      normals.empty() ? nullptr : normals.data(), depth.empty() ? nullptr : depth.data());
  gpu::Texture texture;
  gpu::View view;
  if (!MakeHalfFloatTexture(pixels, w, h, texture, view)) return;
  if (CopyShader* copy = GetCopyShader()) copy->Copy(set.sceneColour.renderTargetView, view, w, h);
}

bool RenderDevice::DeviceRemoved() const { return simulateRemoval || gpu::ContextLost(); }

void RenderDevice::WaitForGpu() {
  gpu::Flush();
  const gpu::Fence fence = gpu::Fence::Insert();
  while (!fence.Wait(100)) {
    if (gpu::CheckContext() != gpu::Status::kOk) return;
  }
}

}  // namespace caldrix

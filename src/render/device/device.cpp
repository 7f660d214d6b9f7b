/*
 * Brings up the shared GPU state of the renderer, resizes and releases it, and routes GPU errors.
 * Create settles the context first, then reads the adapter's properties, which choose the sampler
 * and probe quality, and then builds buffers, targets, samplers and the default pass. Release
 * takes these down again while the context still exists. Failed calls pass through CheckGpuResult
 * to ReportDeviceError, which sorts lost contexts from other failures and calls the installed
 * handler, or ends in the fatal-error report when there is none.
 */
#include "render/device/device.h"

#include <algorithm>
#include <cmath>

#include "foundation/log.h"
#include "foundation/text/numbertext.h"
#include "platform/glcontext.h"
#include "platform/text.h"
#include "render/device/buffermgr.h"
#include "render/device/geom.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/device/textureviews.h"
#include "render/globalillumination.h"
#include "render/pathtracer/integrator/pttracer.h"
#include "render/probemgr.h"
#include "render/shaders/shadertable.h"

namespace caldrix {

namespace gpu = platform::gpu;

namespace {

// Set by the constructor and cleared by the destructor; the pointer does not own the device.
RenderDevice* theDevice = nullptr;
constexpr float kDegrees = 3.14159265358979f / 180.0f;

// Mesa's software rasterizer filters anisotropically lane by lane: with it a frame of the sample
// design took about 2.7 times as long and the plants' pass ten times. On the software device the
// anisotropic kinds sample trilinear; a slanted texture is a little softer in the distance.
constexpr float kMaxAnisotropy = 4.0f;
constexpr float kSoftwareMaxAnisotropy = 1.0f;

// Translates a sampler kind into addressing, filter and border. The anisotropy limit is applied
// after the switch, so that it reaches just the anisotropic kinds, and the shadow kind overrides
// the bias passed in.
gpu::SamplerDesc SamplerFor(SamplerKind kind, float lodBias, float maxAnisotropy) {
  gpu::SamplerDesc desc;
  desc.lodBias = lodBias;
  auto address = [&desc](gpu::Address u, gpu::Address v, gpu::Address w) {
    desc.addressU = u;
    desc.addressV = v;
    desc.addressW = w;
  };
  constexpr auto kWrap = gpu::Address::kWrap;
  constexpr auto kClamp = gpu::Address::kClamp;
  constexpr auto kBorder = gpu::Address::kBorder;
  switch (kind) {
    case SamplerKind::kAnisotropicWrap:
      desc.filter = gpu::Filter::kAnisotropic;
      address(kWrap, kWrap, kWrap);
      break;
    case SamplerKind::kLinearWrap:
      desc.filter = gpu::Filter::kLinear;
      address(kWrap, kWrap, kWrap);
      break;
    case SamplerKind::kAnisotropicClamp:
      desc.filter = gpu::Filter::kAnisotropic;
      address(kClamp, kClamp, kClamp);
      break;
    case SamplerKind::kLinearClamp:
      desc.filter = gpu::Filter::kLinear;
      address(kClamp, kClamp, kClamp);
      break;
    case SamplerKind::kPointWrap:
      desc.filter = gpu::Filter::kPoint;
      address(kWrap, kWrap, kWrap);
      break;
    case SamplerKind::kPointClamp:
      desc.filter = gpu::Filter::kPoint;
      address(kClamp, kClamp, kClamp);
      break;
    case SamplerKind::kAnisotropicBorder:
      desc.filter = gpu::Filter::kAnisotropic;
      // Border addressing covers u and v, the two axes of a flat texture; w clamps.
      address(kBorder, kBorder, kClamp);
      break;
    case SamplerKind::kAnisotropicWhiteBorder:
      desc.filter = gpu::Filter::kAnisotropic;
      address(kBorder, kBorder, kClamp);
      std::fill(std::begin(desc.border), std::end(desc.border), 1.0f);
      break;
    case SamplerKind::kShadowComparison:
      desc.filter = gpu::Filter::kComparisonLinear;
      desc.compare = gpu::Compare::kLessEqual;
      desc.lodBias = 0.0f;  // both banks compare depth unbiased
      address(kBorder, kBorder, kClamp);
      // A lookup outside the shadow map reads depth 1. A reference depth of 0.7 is less than or
      // equal to that, so the comparison passes and the point counts as lit.
      std::fill(std::begin(desc.border), std::end(desc.border), 1.0f);
      break;
    case SamplerKind::kPointBorder:
      desc.filter = gpu::Filter::kPoint;
      address(kBorder, kBorder, kClamp);
      break;
  }
  if (desc.filter == gpu::Filter::kAnisotropic) desc.maxAnisotropy = maxAnisotropy;
  return desc;
}

// Callers pick these states by number, so the order is fixed. Entries 0 to 2 cull back, none and
// front, and 3 to 5 repeat that with scissoring. The biased groups starting at 7, 10 and 13 run
// back, front, none instead, with slopes 2, 2 and 3. Entry 6 becomes the wireframe state and 16
// the one without antialiased lines.
std::array<gpu::RasterState, kRasterStates> RasterTable() {
  using gpu::CullMode;
  auto make = [](CullMode cull, bool scissor, float slope) {
    gpu::RasterState state;
    state.cull = cull;
    state.scissor = scissor;
    state.slopeScaledBias = slope;
    return state;
  };
  std::array<gpu::RasterState, kRasterStates> table = {
      make(CullMode::kBack, false, 0.0f),  make(CullMode::kNone, false, 0.0f),
      make(CullMode::kFront, false, 0.0f), make(CullMode::kBack, true, 0.0f),
      make(CullMode::kNone, true, 0.0f),   make(CullMode::kFront, true, 0.0f),
      make(CullMode::kNone, false, 0.0f),  make(CullMode::kBack, false, 2.0f),
      make(CullMode::kFront, false, 2.0f), make(CullMode::kNone, false, 2.0f),
      make(CullMode::kBack, false, 2.0f),  make(CullMode::kFront, false, 2.0f),
      make(CullMode::kNone, false, 2.0f),  make(CullMode::kBack, false, 3.0f),
      make(CullMode::kFront, false, 3.0f), make(CullMode::kNone, false, 3.0f),
      make(CullMode::kBack, false, 0.0f)};
  table[6].fill = gpu::FillMode::kWireframe;
  table[16].antialiasedLines = false;
  return table;
}

// A negative size means that the driver did not tell it.
std::string MemoryText(int64_t bytes) {
  return bytes < 0 ? std::string("unknown") : FormatByteSize(static_cast<uint64_t>(bytes));
}

}  // namespace

RenderDevice* Device() { return theDevice; }

RenderDevice::RenderDevice() { theDevice = this; }

// Release runs while Device() still returns this object, so code called from it can reach the
// device. The comparison keeps a device constructed later from being unregistered by an older one.
RenderDevice::~RenderDevice() {
  Release();
  if (theDevice == this) theDevice = nullptr;
}

void RenderDevice::Create(platform::GlContext* context, int requestedWidth, int requestedHeight,
                          int displayWidth, int displayHeight) {
  std::string error;
  if (!context) {
    ownContext_ = platform::GlContext::CreateForProgram(&error);
    // The error text doubles as the failure flag: a context that exists but cannot be made current
    // is dropped in the same branch as one that could not be created.
    if (ownContext_ && !ownContext_->MakeCurrent()) error = "the context cannot be made current";
    if (!ownContext_ || !error.empty()) {
      ownContext_.reset();
      ReportFatalError("No OpenGL 4.5 core device: %s", error.c_str());
      return;
    }
  }
  if (!gpu::Initialize(&error)) {
    ownContext_.reset();
    ReportFatalError("No OpenGL 4.5 core device: %s", error.c_str());
    return;
  }
  // Installed before the first resource is made, so that driver errors during the rest of Create
  // are reported too.
  gpu::SetErrorHandler(
      [](gpu::Status status, std::string_view message) { ReportDeviceError(status, message); });
  width = std::max(requestedWidth, 2);
  height = std::max(requestedHeight, 2);

  const gpu::DeviceInfo info = gpu::QueryDeviceInfo();
  featureLevel = std::to_string(info.major) + "." + std::to_string(info.minor);
  deviceType = info.software ? kDeviceSoftware : kDeviceDx11Class;
  LogMessage(
      deviceType == kDeviceSoftware ? "Device type: Software (%s)" : "Device type: DX11 (%s)",
      featureLevel.c_str());
  // This stands when the memory size is unknown. A known size refines it below: 1500000000 bytes
  // sets lowMemory but not integratedGpu, while 1000000000 bytes sets both.
  lowMemory = info.software;

  adapterText = info.renderer + " (" + info.version + ")";
  LogMessage("Video card: %s, vendor %s, dedicated video memory %s", adapterText.c_str(),
             info.vendor.c_str(), MemoryText(info.dedicatedVideoMemory).c_str());
  if (info.dedicatedVideoMemory >= 0) {
    lowMemory = info.software || info.dedicatedVideoMemory < 2000000000;
    if (info.dedicatedVideoMemory < 1048576000) {
      LogMessage("Integrated GPU detected (vendor=%s, device=%s)", info.vendor.c_str(),
                 info.renderer.c_str());
      integratedGpu = true;
    }
  }
  // The prefix is nine characters long, so text after it does not matter, and a shorter or empty
  // string simply fails to match.
  if (platform::EqualsNoCase(std::string_view(info.renderer).substr(0, 9), "Parallels") ||
      platform::EqualsNoCase(std::string_view(info.vendor).substr(0, 9), "Parallels")) {
    LogMessage("Parallels detected (vendor=%s, device=%s)", info.vendor.c_str(),
               info.renderer.c_str());
    virtualMachine = true;
  }
  LogMessage("Display: %dx%d, Render target: %dx%d", displayWidth, displayHeight, width, height);

  CreateBackBuffer(width, height);
  gpu::Status status = gpu::Status::kOk;
  passConstantBuffer =
      gpu::CreateBuffer(sizeof(PassConstants), gpu::BufferUsage::kDefault, nullptr, &status);
  CheckGpuResult(status, "device", __LINE__);

  screenQuad_ = std::make_unique<ScreenQuadGeom>();
  pyramid_ = std::make_unique<PyramidGeom>();
  box_ = std::make_unique<BoxGeom>();
  const int shadowSizes[5] = {64, 128, 256, 512, 1024};
  for (size_t i = 0; i < smallShadowTargets.size(); ++i) {
    ShadowTarget& target = smallShadowTargets[i];
    target.size = shadowSizes[i];
    // The typeless format lets one texture be written through the depth view and sampled through
    // the shader view.
    CheckGpuResult(CreateTextureWithViews(
                       gpu::Format::kR16Typeless, static_cast<uint32_t>(target.size),
                       static_cast<uint32_t>(target.size), &target.texture, nullptr,
                       &target.shaderResourceView, &target.depthView, false, 0, nullptr, 0, 0),
                   "device", __LINE__);
  }
  const float anisotropy =
      deviceType == kDeviceSoftware ? kSoftwareMaxAnisotropy : kMaxAnisotropy;
  // Two full sets of samplers lie one after the other, the second with a mip bias of -1 for
  // sharper textures. GetSampler uses the same layout: kLinearClamp is kind 3, so its sharper
  // version sits at 13.
  for (int bank = 0; bank < 2; ++bank)
    for (int kind = 0; kind < kSamplerKinds; ++kind)
      samplers_[static_cast<size_t>(bank * kSamplerKinds + kind)] = gpu::CreateSampler(
          SamplerFor(static_cast<SamplerKind>(kind), bank == 0 ? 0.0f : -1.0f, anisotropy));
  rasterStates_ = RasterTable();
  gpu::SetRasterState(rasterStates_[0]);
  // These are minimum sizes for each buffer, 8 MiB for vertices and 512 KiB for indices; a larger
  // single append still fits, in a buffer of its own.
  vertexTemporaries_ = std::make_unique<TempBufferMgr>(0x800000, TempBufferBinding::kVertex);
  indexTemporaries_ = std::make_unique<TempBufferMgr>(0x80000, TempBufferBinding::kIndex);

  // One instance record of the mesh shaders: a 4x4 identity, a 3x3 identity, four zeros.
  float identity[29] = {};
  // The ones land at 0, 5, 10 and 15 for the 4x4 matrix, then at 16, 20 and 24 for the 3x3.
  // Elements 25 to 28 stay zero.
  for (int i = 0; i < 4; ++i) identity[i * 5] = 1.0f;
  for (int i = 0; i < 3; ++i) identity[16 + i * 4] = 1.0f;
  identityInstanceBuffer =
      gpu::CreateBuffer(sizeof(identity), gpu::BufferUsage::kImmutable, identity, &status);
  CheckGpuResult(status, "device", __LINE__);

  // The set receives the address of the member view. Resizing refills that same member, so the
  // address stays valid.
  defaultTargetSet_ = std::make_unique<RenderTargetSet>(8, 8, &backBufferView_, true);
  meshFactory_ = std::make_unique<MeshRenderGeomFactory>();
  SetMeshGpuFactory(meshFactory_.get());

  RenderPassOptions options;
  options.colour2[0] = options.colour2[1] = options.colour2[2] = 0.0f;
  options.sunAngleX = options.secondLightAngleX = 35.0f * kDegrees;
  options.sunAngleY = options.secondLightAngleY = 90.0f * kDegrees;
  RenderPassParams params;
  params.kind = kPassPerspective;
  params.mask = kRenderInteractive;
  params.targetSet = defaultTargetSet_.get();
  params.options = &options;
  defaultPass_ = std::make_unique<RenderPass>(params);
  RenderPass::Apply(defaultPass_.get());
  // Probes need what Direct3D's feature level 11 gives, which every OpenGL 4.5 device has
  // (the software one too, as Direct3D's software device has level 11).
  probeMgr = std::make_unique<ProbeMgr>(
      deviceType == kDeviceSoftware ? kSoftwareProbeSize : kProbeSize, true);
  // Set last, so that Resize and CheckStatus do nothing while the device is still half built.
  created_ = true;
}

// The old view and texture are let go before the new pair is made, so that both sizes need not fit
// in memory at once.
bool RenderDevice::CreateBackBuffer(int w, int h) {
  backBufferView_.Reset();
  backBuffer_.Reset();
  return CheckGpuResult(
      CreateTextureWithViews(gpu::Format::kR8G8B8A8UnormSrgb, static_cast<uint32_t>(w),
                             static_cast<uint32_t>(h), &backBuffer_, &backBufferView_, nullptr,
                             nullptr, false, 0, nullptr, 0, 0),
      "device", __LINE__);
}

// Sizes are raised to at least 4, so a minimised window asking for 0x300 gets 4x300. The stored
// width and height change only once the new back buffer exists.
void RenderDevice::Resize(int requestedWidth, int requestedHeight) {
  if (resizeDepth_ > 0) {
    LogMessage("Preventing OnResize recursion.");
    return;
  }
  if (!created_) return;
  ++resizeDepth_;
  const int w = std::max(requestedWidth, 4);
  const int h = std::max(requestedHeight, 4);
  LogMessage("Resizing render target: %dx%d", w, h);
  // Nothing may stay bound to the old back buffer.
  gpu::SetRenderTargets({}, nullptr);
  if (CreateBackBuffer(w, h)) {
    width = w;
    height = h;
  }
  // Checked while the depth is still raised, so that a resize triggered by the error handler is
  // turned away instead of nesting.
  CheckStatus();
  --resizeDepth_;
}

bool RenderDevice::CheckStatus() {
  if (!created_) return false;
  return CheckGpuResult(gpu::CheckContext(), "device", __LINE__);
}

const gpu::Sampler& RenderDevice::GetSampler(bool highQualityBank, SamplerKind kind) const {
  return samplers_[static_cast<size_t>((highQualityBank ? kSamplerKinds : 0) +
                                       static_cast<int>(kind))];
}

const gpu::RasterState& RenderDevice::GetRasterState(int index) const {
  // Out-of-range numbers go to the nearest end: -1 gives entry 0 and 20 gives entry 16.
  return rasterStates_[static_cast<size_t>(std::clamp(index, 0, kRasterStates - 1))];
}

// Takes things down in dependency order: users of the GPU first, then views, textures and buffers,
// then the GPU layer, and the context last. Calling it again is harmless, since the flags and
// pointers are cleared on the way.
void RenderDevice::Release() {
  pathTracer.reset();
  globalIllumination.reset();
  // A device that was never created and owns no context has no GPU layer to shut down.
  if (!created_ && !ownContext_) return;
  probeMgr.reset();
  // The shaders hold programs and buffers of this context.
  ReleaseShaders();
  // The current pass and the mesh factory are reachable through global pointers. Each is withdrawn
  // before its object is destroyed, and only if it is still this device's own, so that a
  // replacement set by other code survives.
  if (CurrentPass() == defaultPass_.get()) RenderPass::Apply(nullptr);
  if (meshFactory_ && GetMeshGpuFactory() == meshFactory_.get()) SetMeshGpuFactory(nullptr);
  meshFactory_.reset();
  // The pass was built with a pointer to the target set, so it goes first.
  defaultPass_.reset();
  defaultTargetSet_.reset();
  identityInstanceBuffer.Reset();
  for (gpu::Sampler& sampler : samplers_) sampler.Reset();
  for (ShadowTarget& target : smallShadowTargets) {
    target.depthView.Reset();
    target.shaderResourceView.Reset();
    target.texture.Reset();
  }
  // Assigning an empty target drops the texture and both views together. The size is zeroed with
  // them so that it does not describe maps that are gone.
  for (ShadowTarget& target : cascades) target = ShadowTarget();
  cascadeSize = 0;
  backBufferView_.Reset();
  backBuffer_.Reset();
  passConstantBuffer.Reset();
  accumulation = RenderTarget();
  accumulationWidth = 0;
  accumulationHeight = 0;
  changeKeep = RenderTarget();
  vertexTemporaries_.reset();
  indexTemporaries_.reset();
  screenQuad_.reset();
  pyramid_.reset();
  box_.reset();
  // The global handler is removed before the shutdown, so errors raised while shutting down no
  // longer reach ReportDeviceError.
  gpu::SetErrorHandler(nullptr);
  gpu::Shutdown();
  ownContext_.reset();
  created_ = false;
}

bool CheckGpuResult(gpu::Status status, const char* file, int line) {
  if (status == gpu::Status::kOk) return true;
  // The detail reads like "device, 408": the short file name and the line of the failed call.
  ReportDeviceError(status, StringPrintf("%s, %d", file, line));
  return false;
}

namespace {

DeviceErrorHandler& TheDeviceErrorHandler() {
  // A function-local static is built on first use, so the handler can be set or read before this
  // file's other globals are initialised.
  static DeviceErrorHandler handler;
  return handler;
}

// A lost context by the driver's reason: a reset our own work caused hung the device, one
// another program caused reset it, and one without a reason (a removed card, a driver update)
// removed it.
DeviceFailure FailureOf(gpu::Status status) {
  if (status != gpu::Status::kContextLost) return DeviceFailure::kOther;
  switch (gpu::LastReset()) {
    case gpu::ResetKind::kGuilty:
      return DeviceFailure::kHung;
    case gpu::ResetKind::kInnocent:
      return DeviceFailure::kReset;
    default:
      return DeviceFailure::kRemoved;
  }
}

const char* FailureName(DeviceFailure failure) {
  switch (failure) {
    case DeviceFailure::kRemoved:
      return "device removed";
    case DeviceFailure::kHung:
      return "device hung";
    case DeviceFailure::kReset:
      return "device reset";
    case DeviceFailure::kOther:
      break;
  }
  return "failed call";
}

}  // namespace

void SetDeviceErrorHandler(DeviceErrorHandler handler) {
  TheDeviceErrorHandler() = std::move(handler);
}

void ReportDeviceError(gpu::Status status, std::string_view detail) {
  // The copy guarantees a terminating zero, which a string_view lacks and the %s formats below
  // need.
  const std::string text(detail);
  const DeviceFailure failure = FailureOf(status);
  if (failure != DeviceFailure::kOther) {
    LogError("GPU device lost: %s (%s)", FailureName(failure), text.c_str());
  } else {
    LogError("GPU call failed: %s (%s)", gpu::StatusName(status), text.c_str());
  }
  if (const DeviceErrorHandler& handler = TheDeviceErrorHandler()) {
    // If the handler returns, so does this function, and the code that reported the error carries
    // on. CheckGpuResult then answers false, and its caller has to cope with the missing resource.
    handler(failure);
    return;
  }
  ReportFatalError("Graphics device error: %s (%s)", gpu::StatusName(status), text.c_str());
}

}  // namespace caldrix

/*
 * Gathers bounced light for a pass over many frames: the scene is turned into voxel volumes, the
 * sun lights them, and each frame adds one ray per pixel to running sums. In each frame
 * PrepareVolume has to run before AddRay, because a rebuild sets the restart flag that NextFrame,
 * called by AddRay, uses up. BeginPass and NoteSun only set flags; the work waits for the next
 * frame to which Applies says yes. AddRay hands the lighting inputs a plain pointer to a view
 * inside the object, so the destructor and EndPicture withdraw it before the view goes.
 */
#include "render/globalillumination.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "persist/settings.h"
#include "render/device/device.h"
#include "render/device/renderpass.h"
#include "render/shaders/gi/gishaders.h"
#include "render/shaders/interface/gridshaders.h"
#include "render/shaders/meshdraw.h"
#include "render/shaders/shadertable.h"

namespace caldrix {

namespace gpu = platform::gpu;

namespace {

// How far the volume reaches below and above the lot's ground when no box is given (inches).
constexpr float kVolumeBelow = 120.0f;
constexpr float kVolumeAbove = 720.0f;

// Without settings the quality is 1; values out of range pass through here and are clamped where
// they are used.
int GiQuality() {
  const Settings* settings = Settings::Global();
  return settings ? settings->GIQual : 1;
}

// Van der Corput's radical inverse of `index` in base 2.
float RadicalInverse(uint32_t index) {
  // Reverses the 32 bits by swapping ever other groups: halves, single bits, pairs, nibbles,
  // bytes. The last factor is 2 to the power -32, so 1 becomes 0x80000000 and gives 0.5, 2 gives
  // 0.25 and 3 gives 0.75.
  index = (index << 16u) | (index >> 16u);
  index = ((index & 0x55555555u) << 1u) | ((index & 0xAAAAAAAAu) >> 1u);
  index = ((index & 0x33333333u) << 2u) | ((index & 0xCCCCCCCCu) >> 2u);
  index = ((index & 0x0F0F0F0Fu) << 4u) | ((index & 0xF0F0F0F0u) >> 4u);
  index = ((index & 0x00FF00FFu) << 8u) | ((index & 0xFF00FF00u) >> 8u);
  return static_cast<float>(index) * 2.3283064365386963e-10f;
}

float FractionalPart(float value) { return value - std::floor(value); }

// World to 0..1 across `box`, and a permutation of it that an orthographic pass looks along:
// `across` and `down` become clip x and y (-1..1), `along` the depth (0..1).
Matrix BoxMatrix(const Box3& box, int across, int down, int along) {
  const float lo[3] = {box.minX, box.minY, box.minZ};
  const float hi[3] = {box.maxX, box.maxY, box.maxZ};
  Matrix m;
  for (auto& row : m.m) std::fill(std::begin(row), std::end(row), 0.0f);
  const int axes[3] = {across, down, along};
  for (int column = 0; column < 3; ++column) {
    const int axis = axes[column];
    const float size = hi[axis] - lo[axis];
    const float scale = column < 2 ? 2.0f / size : 1.0f / size;
    m.m[axis][column] = scale;
    // Points are row vectors, so row 3 holds the offset. For y from -120 to 720 as depth the scale
    // is 1/840 and the offset 120/840, which takes -120 to 0 and 720 to 1. Clip columns have twice
    // the scale and lose another 1, giving -1 to 1.
    m.m[3][column] = -lo[axis] * scale - (column < 2 ? 1.0f : 0.0f);
  }
  m.m[3][3] = 1.0f;
  return m;
}

// Releases the old volume before making the new one. Each step runs only if the one before
// succeeded, so a failure can leave a texture without its views; MakeVolumes keeps such a volume
// from being taken as complete.
bool MakeVolume(GiVolume& volume, gpu::Format format, const std::array<int, 3>& voxels) {
  volume = GiVolume();
  gpu::TextureDesc desc;
  desc.format = format;
  desc.width = static_cast<uint32_t>(voxels[0]);
  desc.height = static_cast<uint32_t>(voxels[2]);
  desc.arraySize = static_cast<uint32_t>(voxels[1]);
  desc.bindings = gpu::kBindShaderResource | gpu::kBindUnorderedAccess;
  desc.zeroFill = true;
  gpu::Status status = gpu::Status::kOk;
  volume.texture = gpu::CreateTexture(desc, &status);
  if (status == gpu::Status::kOk)
    volume.shaderView =
        gpu::View::Create(volume.texture, gpu::ViewKind::kShaderResource, format, &status);
  if (status == gpu::Status::kOk)
    volume.accessView =
        gpu::View::Create(volume.texture, gpu::ViewKind::kUnorderedAccess, format, &status);
  return CheckGpuResult(status, "globalillumination", __LINE__);
}

// The lighting stops reading `lighting` when it did.
void ForgetLightingTexture(const gpu::View& lighting) {
  // Compares addresses, so inputs that point at another view are left alone.
  LightingInputs& inputs = GetLightingInputs();
  if (inputs.giLighting == &lighting) {
    inputs.giObject = false;
    inputs.giLighting = nullptr;
    inputs.giStrength = 0.0f;
  }
}

}  // namespace

GlobalIllumination::GlobalIllumination() = default;

GlobalIllumination::~GlobalIllumination() { ForgetLightingTexture(lighting.shaderResourceView); }

int GlobalIllumination::MaxRays(int quality) { return 32 << std::clamp(quality, 0, 2); }

std::array<int, 3> GlobalIllumination::VolumeVoxels(int quality) {
  switch (std::clamp(quality, 0, 2)) {
    case 0:
      return {48, 24, 48};
    case 1:
      return {64, 32, 64};
    default:
      return {96, 48, 96};
  }
}

Point3 GlobalIllumination::RayDirection(int index) {
  const uint32_t i = static_cast<uint32_t>(std::max(index, 0));
  // Heights from the radical inverse (offset off the poles), turns by the golden ratio.
  const float y = 1.0f - 2.0f * FractionalPart(RadicalInverse(i) + 1.0f / 512.0f);
  // The maximum with 0 keeps rounding from giving the root a negative value. Ray 0 has y = 1 -
  // 2/512, about 0.996, just off the pole, and ray 1 has y of about -0.004, near the equator.
  const float radius = std::sqrt(std::max(0.0f, 1.0f - y * y));
  const float angle = 6.2831853f * FractionalPart(static_cast<float>(i) * 0.618034f);
  return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

bool GlobalIllumination::Applies(const RenderPass& pass) {
  return pass.kind == kPassPerspective && (pass.mask & (kRenderInteractive | kRenderFinal)) &&
         (pass.options.passSwitches & kEffectGlobalIllumination) && pass.targetSet;
}

void GlobalIllumination::BeginPass() {
  restart_ = true;
  volumeStale_ = true;
  volumeRetries_ = 0;
}

void GlobalIllumination::VolumeBuildFailed() {
  // After one BeginPass the volume is tried at most three times, the first attempt and two
  // retries, so a lasting failure does not allocate in every frame.
  if (volumeRetries_ >= kVolumeRetries) return;
  ++volumeRetries_;
  volumeStale_ = true;
}

bool GlobalIllumination::TakeVolumeRebuild() {
  if (!volumeStale_) return false;
  volumeStale_ = false;
  // Sums gathered from the old volume must not mix with rays through the new one.
  restart_ = true;
  return true;
}

void GlobalIllumination::NoteSun(const Point3& towardsSun) {
  const Point3 change = towardsSun - sun_;
  // A small change returns without storing the new direction, so slow drift adds up against the
  // sun the volume was lit by until it passes the threshold.
  if (std::fabs(change.x) + std::fabs(change.y) + std::fabs(change.z) < 1e-4f) return;
  sun_ = towardsSun;
  BeginPass();
}

GiFrame GlobalIllumination::NextFrame(uint32_t passNumber, int width, int height, int maxRays) {
  GiFrame frame;
  // New targets hold no sums yet, which is why a change of size restarts as well. The flag is used
  // up here, so one request restarts one frame.
  frame.restart = restart_ || passNumber != passNumber_ || width != width_ || height != height_;
  if (frame.restart) rays_ = 0;
  restart_ = false;
  passNumber_ = passNumber;
  width_ = width;
  height_ = height;
  // With 64 rays the frames get 0 to 63 and then -1, until a restart sets the count back to 0.
  if (rays_ < maxRays) frame.ray = rays_++;
  return frame;
}

Box3 GlobalIllumination::CurrentVolumeBox() const {
  if (!volumeBox.IsEmpty()) return volumeBox;
  const GridInputs& grid = GetGridInputs();
  Box3 box;
  // A terrain of 2 x 2 is none.
  if (grid.terrainWidth <= 2.0f || grid.terrainDepth <= 2.0f) return box;
  box.AddPoint({0.0f, -kVolumeBelow, 0.0f});
  box.AddPoint({grid.terrainWidth, kVolumeAbove, grid.terrainDepth});
  return box;
}

bool GlobalIllumination::MakeTargets(int width, int height) {
  // Both targets are made together at one size, so checking the size of one is enough. If making
  // one fails, its missing texture brings the next call back here to try again.
  if (accumulation.texture && lighting.texture &&
      static_cast<int>(accumulation.texture.Desc().width) == width &&
      static_cast<int>(accumulation.texture.Desc().height) == height)
    return true;
  accumulation = RenderTarget();
  lighting = RenderTarget();
  for (RenderTarget* target : {&accumulation, &lighting}) {
    const gpu::Status status =
        CreateRenderTarget(gpu::Format::kR16G16B16A16Float, width, height, target, true);
    if (!CheckGpuResult(status, "globalillumination", __LINE__)) return false;
  }
  return true;
}

bool GlobalIllumination::MakeVolumes(const std::array<int, 3>& voxels) {
  if (voxels == voxels_ && albedoVolume.texture && normalVolume.texture && litVolume.texture)
    return true;
  // Cleared until all three volumes exist, so that after a failure the next call makes them again
  // instead of accepting a partial set.
  voxels_ = {};
  if (!MakeVolume(albedoVolume, gpu::Format::kR8G8B8A8Unorm, voxels) ||
      !MakeVolume(normalVolume, gpu::Format::kR8G8B8A8Unorm, voxels) ||
      !MakeVolume(litVolume, gpu::Format::kR16G16B16A16Float, voxels))
    return false;
  voxels_ = voxels;
  return true;
}

void GlobalIllumination::Voxelize(const std::function<void()>& queue) {
  const Box3 box = CurrentVolumeBox();
  const float size[3] = {box.maxX - box.minX, box.maxY - box.minY, box.maxZ - box.minZ};
  // Three orthographic passes, along y, x and z: every surface faces one of them well enough
  // to cover its voxels. Each pass is {across, down, along, width, height}.
  const int views[3][5] = {{0, 2, 1, voxels_[0], voxels_[2]},
                           {2, 1, 0, voxels_[2], voxels_[1]},
                           {0, 1, 2, voxels_[0], voxels_[1]}};
  struct Block {
    float worldToVolume[16];
    float voxels[4];
  } block{};
  StoreTransposed(block.worldToVolume, rayMatrix);
  for (int i = 0; i < 3; ++i) block.voxels[i] = static_cast<float>(voxels_[static_cast<size_t>(i)]);
  // The buffer is made on first use and kept; its contents are replaced at each voxelisation.
  if (!volumeBlock_)
    volumeBlock_ = gpu::CreateBuffer(sizeof(block), gpu::BufferUsage::kDefault, nullptr);
  gpu::UpdateBuffer(volumeBlock_, 0, &block, sizeof(block));
  const float zero[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  gpu::ClearTexture(albedoVolume.texture, zero);
  gpu::ClearTexture(normalVolume.texture, zero);
  // The scene is queued anew for each view, so `queue` runs up to three times per rebuild and has
  // to queue the same surfaces each time.
  for (const int* view : views) {
    // Every view uses all three axes, so one flat side of the box skips all of them and leaves the
    // volumes cleared. BoxMatrix would divide by that side.
    if (size[view[0]] <= 0.0f || size[view[1]] <= 0.0f || size[view[2]] <= 0.0f) continue;
    const Matrix camera = BoxMatrix(box, view[0], view[1], view[2]);
    const PassRect rect{0, 0, view[3], view[4]};
    RenderPassParams params;
    params.kind = kPassPerspective;
    params.mask = kRenderLitVolume;
    params.rect = &rect;
    params.camera = {camera, MatrixInverse(camera)};
    params.projection = Matrix();
    RenderPassScope restore;
    RenderPass volumePass(params);
    RenderPass::Apply(&volumePass);
    BeginShaderFrame();
    queue();
    BuildMeshInstanceBuffers(volumePass);
    // No colour target is bound: the programs write their voxels through images 2 and 3, and the
    // empty target only sets the raster size, one pixel per voxel.
    CheckGpuResult(
        gpu::SetEmptyRenderTarget(static_cast<uint32_t>(view[3]), static_cast<uint32_t>(view[4])),
        "globalillumination", __LINE__);
    gpu::BindUniformBuffer(4, volumeBlock_, 0, sizeof(block));
    gpu::BindImage(2, &albedoVolume.accessView, gpu::ImageAccess::kWrite);
    gpu::BindImage(3, &normalVolume.accessView, gpu::ImageAccess::kWrite);
    for (int entry : {kShaderTileGIParent, kShaderMeshGI})
      if (Shader* shader = GetShader(entry)) shader->Draw();
    EndShaderFrame();
  }
  // The image writes must be finished before the sun's pass reads the volumes, and the images are
  // unbound so that they can be read as textures.
  gpu::ImageStoreBarrier();
  gpu::BindImage(2, nullptr, gpu::ImageAccess::kWrite);
  gpu::BindImage(3, nullptr, gpu::ImageAccess::kWrite);
  gpu::SetRenderTargets({}, nullptr);
}

void GlobalIllumination::PrepareVolume(const RenderPass& pass, const std::function<void()>& queue,
                                       bool sunShadows) {
  if (!Applies(pass)) return;
  const float* sun = pass.constants.sunDirection;
  // Comes before the rebuild check, so that a moved sun relights the volume in this same frame.
  NoteSun({sun[0], sun[1], sun[2]});
  // Without a box (no terrain yet) the rebuild waits for one.
  const Box3 box = CurrentVolumeBox();
  // The box is tested first: TakeVolumeRebuild clears the request, which must survive while there
  // is no box.
  if (box.IsEmpty() || !TakeVolumeRebuild()) return;
  // Stays false if the volumes cannot be made, which keeps AddRay from gathering in them.
  volumeReady_ = false;
  if (!MakeVolumes(VolumeVoxels(GiQuality()))) {
    VolumeBuildFailed();
    return;
  }
  rayMatrix = BoxMatrix(box, 0, 1, 2);
  // BoxMatrix maps x and y to -1..1; the rays want 0..1 on every axis.
  for (int column = 0; column < 2; ++column) {
    // For x from 0 to 1000 the scale 0.002 and offset -1 become 0.001 and 0. Depth is 0 to 1
    // already, so column 2 is left out.
    for (int row = 0; row < 4; ++row) rayMatrix.m[row][column] *= 0.5f;
    rayMatrix.m[3][column] += 0.5f;
  }
  sunMatrix = MatrixInverse(rayMatrix);
  // The reach is the longest side of the volume in voxels, 64 at quality 1 and 96 at quality 2.
  rayParams[1] = static_cast<float>(std::max({voxels_[0], voxels_[1], voxels_[2]}));
  sunShadowsValid = sunShadows;
  Voxelize(queue);
  if (Shader* sun = GetShader(kShaderGISunLight)) sun->Draw();
  volumeReady_ = true;
}

void GlobalIllumination::EndPicture() {
  if (!accumulation.texture && !lighting.texture) return;
  if (width_ == viewWidth_ && height_ == viewHeight_) {
    // Kept for the view: its sums (and the next tile's of a tiled picture, which shares the
    // pass number) start again rather than add to the picture's.
    restart_ = true;
    return;
  }
  // The lighting has to let go of the view before the texture behind it is released.
  ForgetLightingTexture(lighting.shaderResourceView);
  accumulation = RenderTarget();
  lighting = RenderTarget();
  // The next frame starts its sums on new buffers.
  width_ = height_ = 0;
}

// Sets `pictureSettling` while rays remain: of 64 rays, ray 62 still asks for another frame and
// ray 63 does not.
void GlobalIllumination::AddRay(RenderPass& pass) {
  if (!Applies(pass) || !MakeTargets(pass.width, pass.height)) return;
  if (pass.mask & kRenderInteractive) {
    viewWidth_ = pass.width;
    viewHeight_ = pass.height;
  }
  const GiFrame frame = NextFrame(pass.passNumber, pass.width, pass.height, MaxRays(GiQuality()));
  if (frame.restart) {
    const float zero[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    gpu::ClearRenderTarget(accumulation.renderTargetView, zero);
    gpu::ClearRenderTarget(lighting.renderTargetView, zero);
  }
  LightingInputs& inputs = GetLightingInputs();
  // Set even when no ray is added, since a complete picture is still lit from the finished sums.
  inputs.giObject = true;
  inputs.giLighting = &lighting.shaderResourceView;
  inputs.giStrength = strength;
  // A ray skipped for want of a volume has been counted already, but the rebuild that makes the
  // volume ready also restarts the count.
  if (frame.ray < 0 || !volumeReady_) return;
  rayIndex = frame.ray;
  rayDirection = RayDirection(frame.ray);
  rayOffset = FractionalPart(static_cast<float>(frame.ray) * 0.754878f);
  if (Shader* add = GetShader(kShaderGIAddRay)) add->Draw();
  // Resolves the sums into the lighting texture with one triangle of three vertices and no vertex
  // buffer bound here. Afterwards the sums are unbound as a texture, because the next ray draws
  // into them, and the lighting target is unbound so that it can be read.
  if (Shader* back = GetShader(kShaderGIBack); back && back->program) {
    back->CheckReload();
    back->BindPipeline(0);
    const gpu::View* target[] = {&lighting.renderTargetView};
    CheckGpuResult(gpu::SetRenderTargets(target, nullptr), "globalillumination", __LINE__);
    gpu::BindTexture(0, &accumulation.shaderResourceView);
    gpu::Draw(gpu::Topology::kTriangleList, 3, 0);
    gpu::BindTexture(0, nullptr);
    gpu::SetRenderTargets({}, nullptr);
  }
  // The view keeps drawing until the light is complete.
  if (frame.ray + 1 < MaxRays(GiQuality()))
    if (RenderDevice* device = Device()) device->pictureSettling = true;
}

GlobalIllumination* GetGlobalIllumination() {
  RenderDevice* device = Device();
  return device ? device->globalIllumination.get() : nullptr;
}

void RestartGlobalIllumination() {
  if (GlobalIllumination* gi = GetGlobalIllumination()) gi->BeginPass();
}

}  // namespace caldrix

/*
 * Draws falling sheets of water that read the scene behind them from a copy while writing over the
 * scene itself. Draw takes the copy, binds what all sheets share and then passes each queued item
 * to DrawItem, which turns the item's values into a parameter block and issues one indexed draw.
 * The copy comes before the sheet's own pipeline and targets, since copying is a draw with its
 * own. The foam view is fetched at the first draw that gets that far and kept.
 */
#include "render/shaders/water/watersheetshader.h"

#include "render/device/device.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/shaders/lights/sunlight.h"
#include "render/shaders/mesh/meshshader.h"
#include "render/shaders/post/postprocess.h"
#include "render/shaders/shadertable.h"
#include "render/shaders/water/waterlayouts.h"
#include "render/textures/cubetex.h"
#include "render/textures/texture.h"

namespace caldrix {

namespace gpu = platform::gpu;

namespace {

constexpr const char* kFoamPath = "data\\effect\\waterfoam.dds";

// Program texture units.
constexpr uint32_t kSheetSceneCopy = 0;
constexpr uint32_t kSheetWaves = 1;
constexpr uint32_t kSheetFoam = 2;
constexpr uint32_t kSheetProbe = 3;
// One more than the last unit used, so that unbinding from 0 clears units 0 to 3.
constexpr uint32_t kSheetUnits = 4;

// The probe, its shared view and the view itself may each be absent; any gap gives null, which the
// caller hands on to BindTexture.
const gpu::View* ProbeViewOf(const RenderPass& pass) {
  if (pass.probe && pass.probe->view && *pass.probe->view) return pass.probe->view.get();
  return nullptr;
}

}  // namespace

// The class is named in the call because a constructor does not dispatch to a derived Reset.
WaterSheetItem::WaterSheetItem() { WaterSheetItem::Reset(); }

void WaterSheetItem::Reset() {
  vertices.reset();
  indices.reset();
  vertexCount = 0;
  indexCount = 0;
  for (float& c : colour) c = 0.0f;
  for (float& c : lightColour) c = 0.0f;
  waveHeight = 0.0f;
  waveFactor = 0.0f;
}

WaterSheetParms MakeWaterSheetParms(const WaterSheetItem& item) {
  // Zeroing the block first leaves `flatColour` at 0, the normal display; DrawItem raises it for
  // wireframe.
  WaterSheetParms p{};
  for (int i = 0; i < 4; ++i) p.colour[i] = item.colour[i];
  for (int i = 0; i < 3; ++i) p.lightColour[i] = item.lightColour[i];
  p.waveFactor = item.waveFactor;
  p.waveHeight = item.waveHeight;
  return p;
}

WaterSheetShader::WaterSheetShader() : Shader("data\\shaders\\watersheet.glsl") {
  // Depth is written here, unlike in the blended water states, and target 0 keeps its default
  // blending, because what shows through comes from the scene copy.
  depthState = {true, true, gpu::Compare::kLess};
  for (int i = 1; i < 8; ++i) blendState.targets[i].writeMask = 0;
  rasterState = kRasterScreenPass;
}

std::vector<gpu::VertexAttrib> WaterSheetShader::GetInputLayout() const {
  return FlowingWaterLayout();
}

ShaderItem* WaterSheetShader::NewItem() { return new WaterSheetItem(); }

void WaterSheetShader::Draw() {
  // Zeroed before the early returns, so a draw that does nothing reports no sheets.
  drawn = 0;
  RenderPass* pass = BeginTargetDraw();
  if (!pass) return;
  RenderDevice* device = Device();
  RenderTargetSet& set = *pass->targetSet;
  // The sheet writes over the scene it shows through: it reads a copy taken after the pools.
  RenderTarget& copy = set.SecondSceneColour();
  CopyShader* copier = GetCopyShader();
  // Without the copy the sheets would have no scene to show, so nothing is drawn and no state has
  // been touched yet.
  if (!copier) return;
  // The target is the same second scene colour that pools and streams refract, so their copy is
  // replaced from here on.
  copier->Copy(copy.renderTargetView, set.sceneColour.shaderResourceView, pass->width,
               pass->height);
  // The pass is applied again after the copy, and the pipeline bound only then, so that nothing
  // the copy set remains in force for the sheets.
  RenderPass::Apply(pass);
  BindPipeline(0);
  BindDeviceSampler(kSheetSceneCopy, SamplerKind::kLinearClamp);
  BindDeviceSampler(kSheetWaves, SamplerKind::kAnisotropicWrap);
  BindDeviceSampler(kSheetFoam, SamplerKind::kAnisotropicWrap);
  BindDeviceSampler(kSheetProbe, SamplerKind::kAnisotropicClamp);
  const gpu::View* targets[] = {&set.sceneColour.renderTargetView};
  CheckGpuResult(gpu::SetRenderTargets(targets, &set.depthView), "shader", __LINE__);
  if (!foamTried_) {
    // Set before the load, so a missing picture costs one attempt and the sheets then use white.
    foamTried_ = true;
    if (Texture* texture = GetTexture(kFoamPath, 0)) foam_ = texture->view;
  }
  const bool wireframe = GetMeshDrawSettings().wireframe;
  gpu::BindTexture(kSheetSceneCopy, &copy.shaderResourceView);
  gpu::BindTexture(kSheetWaves, DefaultTextureView(kDefaultWaterWaves));
  gpu::BindTexture(kSheetFoam, foam_ && *foam_ ? foam_.get() : DefaultTextureView(kDefaultWhite));
  gpu::BindTexture(kSheetProbe, ProbeViewOf(*pass));
  for (ShaderItem* entry = Queue().Head(); entry; entry = entry->next)
    DrawItem(static_cast<const WaterSheetItem&>(*entry), wireframe);
  // Falling water runs: the view keeps drawing while a sheet shows.
  if (drawn > 0 && !wireframe) device->pictureAnimated = true;
  // DrawItem leaves the line raster state set; this puts the shader's own back for whatever draws
  // next.
  if (wireframe) gpu::SetRasterState(device->GetRasterState(rasterState));
  // Releasing the textures and then the targets lets later passes read the scene colour and write
  // the copy without either being bound both ways.
  UnbindTextureUnits(0, kSheetUnits);
  gpu::SetRenderTargets({}, nullptr);
}

void WaterSheetShader::DrawItem(const WaterSheetItem& item, bool wireframe) {
  // Both the pointer and the buffer behind it are checked; an item that fails is skipped and not
  // counted.
  if (!item.vertices || !item.indices || !*item.vertices || !*item.indices ||
      item.indexCount <= 0)
    return;
  WaterSheetParms parms = MakeWaterSheetParms(item);
  if (wireframe) {
    // Only the lines are drawn, black and opaque.
    gpu::SetRasterState(Device()->GetRasterState(kRasterWireframe));
    parms.colour[0] = parms.colour[1] = parms.colour[2] = 0.0f;
    parms.colour[3] = 1.0f;
    parms.flatColour = 1.0f;
  }
  BindStreamedBlock(1, &parms, sizeof(parms));
  // Nine floats are the 36 bytes of FlowingWaterLayout, where the packed colour fills the room of
  // one float.
  gpu::BindVertexBuffer(inputLayout, 0, *item.vertices, 0, sizeof(float) * 9);
  gpu::BindIndexBuffer(inputLayout, *item.indices);
  gpu::DrawIndexed(gpu::Topology::kTriangleList, static_cast<uint32_t>(item.indexCount), 0, 0);
  ++drawn;
}

WaterSheetShader* GetWaterSheetShader() {
  return dynamic_cast<WaterSheetShader*>(GetShader(kShaderWaterSheet));
}

}  // namespace caldrix

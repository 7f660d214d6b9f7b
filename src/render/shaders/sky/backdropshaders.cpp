/*
 * Fills the view behind the scene: a skyline or a picture in its place, a strip of ground at the
 * horizon, and the backdrops of previews; one more pass clears chosen channels. The Draw methods
 * take camera and targets from the current RenderPass, and the skyline, horizon and preview
 * backdrop also read the shared GetSkyInputs. They return early when the pass or a needed input is
 * missing, then bind pipeline and targets, upload constants, draw and unbind their textures. The
 * layersDrawn, pictureDrawn and drewWall members are reset as Draw starts, so they describe the
 * latest call alone.
 */
#include "render/shaders/sky/backdropshaders.h"

#include <cmath>

#include "render/device/buffermgr.h"
#include "render/device/device.h"
#include "render/device/geom.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/shaders/shadertable.h"

namespace caldrix {

namespace gpu = platform::gpu;

namespace {

constexpr float kPi = 3.14159265358979f;

// A view can be absent in two ways: a null pointer, or an object that holds nothing. Both become
// an explicit null binding, so the unit does not keep the texture of an earlier draw.
void BindOptionalView(uint32_t unit, const gpu::View* view) {
  gpu::BindTexture(unit, view && *view ? view : nullptr);
}

// The two floats after a block's matrix and the two after them.
struct MatrixBlock {
  float matrix[16];
  // The meaning depends on the program. The skyline uses 0 for its flag, 1 for its value, 2 for
  // snow and 3 to mark a picture; the horizon puts snow in 0. Slots left alone are zero because
  // the blocks are value-initialised.
  float values[4];
};
// 16 floats and 4 floats make 64 + 16 = 80 bytes. The struct is uploaded byte for byte, so a
// change here must be matched in the programs that read it.
static_assert(sizeof(MatrixBlock) == 80);

}  // namespace

// ---- Skyline.

SkylineShader::SkylineShader() : Shader("data\\shaders\\skyline.glsl") {
  rasterState = kRasterScreenPass;
}

std::vector<gpu::VertexAttrib> SkylineShader::GetInputLayout() const {
  // Position takes bytes 0 to 11, the packed colour 12 to 15 and the texture coordinates 16 to 23.
  // That gives the stride of 24 which Draw and DrawPicture both pass.
  return {{0, 0, 3, gpu::AttribType::kFloat, 0},
          {1, 0, 4, gpu::AttribType::kUnsignedByteNormalized, 12},
          {2, 0, 2, gpu::AttribType::kFloat, 16}};
}

bool SkylineShader::IsEnabled() const {
  const RenderPass* pass = CurrentPass();
  // Draw dereferences CurrentPass() without a test of its own and relies on the null check made
  // here.
  return pass && pass->kind == kPassPerspective && Shader::IsEnabled();
}

void SkylineShader::Draw() {
  layersDrawn = 0;
  pictureDrawn = false;
  if (!IsEnabled()) return;
  CheckReload();
  const SkyInputs& inputs = GetSkyInputs();
  RenderPass* pass = CurrentPass();
  if (!pass->targetSet) return;
  // A picture behind the scene shows its own distance: no skyline over it.
  if (inputs.picture) {
    DrawPicture(*inputs.picture);
    return;
  }
  SkylineSource* skyline = inputs.skyline;
  if (!inputs.addSkyline || !skyline) return;
  // The rebuild has to come before GetLayer and GetTexture below, so that the draw uses what it
  // produced.
  if (skyline->IsDirty()) skyline->Rebuild();

  Matrix transform;
  // The panorama follows the camera sideways but not in height, so walking never brings it nearer
  // while climbing still changes how it is seen.
  transform.TranslateXYZ(pass->eye.x, -120.0f, pass->eye.z);
  BindPipeline(0);
  pass->targetSet->BindGBuffer();
  BindDeviceSampler(0, SamplerKind::kLinearWrap);
  BindDeviceSampler(1, SamplerKind::kAnisotropicWrap);

  const float snow = SnowAmount(inputs);
  MatrixBlock block{};
  StoreTransposed(block.matrix, transform);
  block.values[0] = skyline->GetFlag() ? 1.0f : 0.0f;
  block.values[1] = skyline->GetValue();
  block.values[2] = snow;
  gpu::UpdateBuffer(constantBuffer, 0, &block, sizeof(block));

  const gpu::View* white = DefaultTextureView(kDefaultWhite);
  for (int layer = 0; layer < 3; ++layer) {
    const RenderGeom* geometry = skyline->GetLayer(layer);
    if (!geometry || !geometry->vertexBuffer || !geometry->indexBuffer) continue;
    // Layer 0 uses texture 0 and the other two share texture 1. The snowed version lies two places
    // further on: layer 0 blends with texture 2, layers 1 and 2 with texture 3. Without snow, unit
    // 1 gets plain white instead.
    const int plain = layer == 0 ? 0 : 1;
    BindOptionalView(0, skyline->GetTexture(plain));
    BindOptionalView(1, snow > 0.0f ? skyline->GetTexture(plain + 2) : white);
    gpu::BindVertexBuffer(inputLayout, 0, geometry->vertexBuffer, 0, 24);
    gpu::BindIndexBuffer(inputLayout, geometry->indexBuffer);
    gpu::DrawIndexed(gpu::Topology::kTriangleList, static_cast<uint32_t>(geometry->indexCount), 0,
                     0);
    ++layersDrawn;
  }
  UnbindTextureUnits(0, 2);
}

// The picture is one quad of the skyline's vertices, drawn with its program as a whole
// picture: neither faded at its top nor snowed on.
void SkylineShader::DrawPicture(const SkyPicture& picture) {
  RenderDevice* device = Device();
  if (!device || !picture.texture || !*picture.texture) return;
  struct Vertex {
    float x, y, z;
    uint32_t colour;
    float u, v;
  };
  static_assert(sizeof(Vertex) == 24);
  // The order is that of a triangle strip: bottom left, top left, bottom right, top right. The
  // lower corners take v1 and the upper ones v0, since the picture's rows run downwards while y
  // runs upwards.
  const Vertex quad[4] = {{0.0f, 0.0f, 0.0f, picture.colour, picture.u0, picture.v1},
                          {0.0f, 1.0f, 0.0f, picture.colour, picture.u0, picture.v0},
                          {1.0f, 0.0f, 0.0f, picture.colour, picture.u1, picture.v1},
                          {1.0f, 1.0f, 0.0f, picture.colour, picture.u1, picture.v0}};
  const TempBufferSlice vertices =
      device->VertexTemporaries().Append(quad, static_cast<uint32_t>(sizeof(quad)));
  // The quad lives in a shared temporary buffer, so the bind below must pass the slice's offset.
  // If no space was handed out, nothing is drawn and pictureDrawn stays false.
  if (!vertices.buffer) return;
  BindPipeline(0);
  CurrentPass()->targetSet->BindGBuffer();
  BindDeviceSampler(0, SamplerKind::kLinearClamp);
  BindDeviceSampler(1, SamplerKind::kLinearClamp);
  MatrixBlock block{};
  StoreTransposed(block.matrix, picture.placement);
  // Snow in slot 2 stays 0 from the initialiser; this slot tells the program that it draws a
  // picture, not the panorama.
  block.values[3] = 1.0f;
  gpu::UpdateBuffer(constantBuffer, 0, &block, sizeof(block));
  BindOptionalView(0, picture.texture.get());
  BindOptionalView(1, DefaultTextureView(kDefaultWhite));
  gpu::BindVertexBuffer(inputLayout, 0, *vertices.buffer, vertices.offset, 24);
  gpu::Draw(gpu::Topology::kTriangleStrip, 4, 0);
  UnbindTextureUnits(0, 2);
  pictureDrawn = true;
}

// ---- Horizon.

HorizonShader::HorizonShader() : Shader("data\\shaders\\horizon.glsl") {
  rasterState = kRasterScreenPass;
}

std::vector<gpu::VertexAttrib> HorizonShader::GetInputLayout() const { return ScreenQuadLayout(); }

bool HorizonShader::IsEnabled() const {
  const RenderPass* pass = CurrentPass();
  return pass && pass->horizon && pass->kind == kPassPerspective && Shader::IsEnabled();
}

// The steps apply in the order written: size the quad, push it out along z, turn it about the
// origin, then move it to the camera. Turning after the push swings the wall around the viewer
// instead of spinning it in place. With a far distance of 1000 and a field of view of 90 degrees,
// far is 950, the width 1900 and h = 1 x 950 x 0.075 x 0.5 = 35.6. The eye's height is left out,
// so the wall stays at ground level.
Matrix HorizonShader::WallMatrix(float farDistance, float fieldOfView, float heading,
                                 const Point3& eye) {
  const float far = farDistance * 0.95f;
  const float h = std::tan(fieldOfView / 2.0f) * far * 0.075f * 0.5f;
  Matrix wall;
  wall.ScaleXYZ(2.0f * far, h, 1.0f);
  wall.TranslateXYZ(0.0f, 0.0f, far);
  wall.RotateY(heading + kPi / 2.0f);
  wall.TranslateXYZ(eye.x, 0.0f, eye.z);
  return wall;
}

void HorizonShader::Draw() {
  drewWall = false;
  if (!IsEnabled() || GetSkyInputs().headsetActive) return;
  CheckReload();
  RenderPass* pass = CurrentPass();
  // Without a terrain picture there is no ground to run out to the horizon.
  const gpu::View* ground = GetSkyInputs().groundTexture;
  if (!pass->targetSet || !ground || !*ground) return;
  // The heading whose quarter turn points the wall along the camera's ground-plane view.
  const float heading = std::atan2(pass->forward.x, pass->forward.z) - kPi / 2.0f;
  // WallMatrix adds the quarter turn that heading has just lost. For a camera looking along +z,
  // atan2(0, 1) is 0, heading is -90 degrees and the final turn is 0, which leaves the wall
  // straight ahead on +z.
  Matrix transform = WallMatrix(pass->farPlane, pass->fieldOfView, heading, pass->eye);
  transform.Multiply(pass->viewProjection);

  BindPipeline(0);
  SetPassTargets({&pass->targetSet->colour.renderTargetView}, &pass->targetSet->depthView);
  BindDeviceSampler(0, SamplerKind::kLinearWrap);
  MatrixBlock block{};
  StoreTransposed(block.matrix, transform);
  block.values[0] = SnowAmount(GetSkyInputs());
  gpu::UpdateBuffer(constantBuffer, 0, &block, sizeof(block));
  BindOptionalView(0, ground);
  const ScreenQuadGeom& quad = Device()->ScreenQuad();
  gpu::BindVertexBuffer(inputLayout, 0, quad.vertexBuffer, 0, 20);
  gpu::Draw(gpu::Topology::kTriangleStrip, 4, 0);
  UnbindTextureUnits(0, 1);
  drewWall = true;
}

// ---- Preview backdrop.

BackgroundShader::BackgroundShader() : Shader("data\\shaders\\background.glsl") {
  AddInclude("data\\shaders\\sunshadowinc.glsl");
  rasterState = kRasterScreenPass;
}

std::vector<gpu::VertexAttrib> BackgroundShader::GetInputLayout() const {
  return ScreenQuadLayout();
}

Matrix BackgroundShader::GroundMatrix(float farDistance) {
  Matrix ground;
  // The quarter turn lays the upright quad flat, so its extent lies in x and z afterwards. Only
  // those two are scaled, and y keeps a factor of 1.
  ground.RotateX(kPi / 2.0f);
  if (farDistance != 1.0f) ground.ScaleXYZ(farDistance, 1.0f, farDistance);
  return ground;
}

void BackgroundShader::Draw() {
  if (!IsEnabled()) return;
  CheckReload();
  RenderPass* pass = CurrentPass();
  if (!pass->targetSet) return;
  if (!constantBuffer) CreateConstantBuffer(64);
  BindPipeline(0);
  BindDeviceSampler(0, SamplerKind::kLinearClamp);
  SunShadowShader* shadow = GetSunShadowShader();
  if (shadow) shadow->UploadParms();
  SetPassTargets({&pass->targetSet->sceneColour.renderTargetView}, &pass->targetSet->depthView);
  BindOptionalView(0, DefaultTextureView(kDefaultPreviewBack));
  if (shadow) {
    shadow->BindShadowMaps(1);
    // Unit 0 holds the picture and units 1 to 4 the shadow maps, which need comparison samplers.
    // The closing UnbindTextureUnits(0, 5) covers this whole range.
    for (uint32_t unit = 1; unit < 5; ++unit)
      BindDeviceSampler(unit, SamplerKind::kShadowComparison);
  }
  const ScreenQuadGeom& quad = Device()->ScreenQuad();
  gpu::BindVertexBuffer(inputLayout, 0, quad.vertexBuffer, 0, 20);

  // The backdrop: 200 x 200 units, 100 in front of the camera, in view space.
  Matrix backdrop;
  // Scaling after the move does not disturb the distance, because z is scaled by 1. The view
  // matrix is left out, so the picture stays fixed to the camera however it turns.
  backdrop.TranslateXYZ(0.0f, 0.0f, 100.0f);
  backdrop.ScaleXYZ(200.0f, 200.0f, 1.0f);
  backdrop.Multiply(pass->projection);
  float block[16];
  StoreTransposed(block, backdrop);
  gpu::UpdateBuffer(constantBuffer, 0, block, sizeof(block));
  gpu::Draw(gpu::Topology::kTriangleStrip, 4, 0);

  // The buffer can be refilled here because the backdrop's draw has already been issued. Pipeline,
  // quad and textures carry over to the ground.
  StoreTransposed(block, GroundMatrix(GetSkyInputs().farDistance));
  gpu::UpdateBuffer(constantBuffer, 0, block, sizeof(block));
  gpu::Draw(gpu::Topology::kTriangleStrip, 4, 0);
  UnbindTextureUnits(0, 5);
}

// ---- Plan background.

PlanBackgroundShader::PlanBackgroundShader()
    : FullScreenShader(kShaderPlanBackground, "data\\shaders\\planbackground.glsl") {}

void PlanBackgroundShader::Draw() {
  if (!IsEnabled()) return;
  RenderPass* pass = CurrentPass();
  if (!pass->targetSet) return;
  Begin(0);
  // A logo stamp goes to the scene colour without depth; other passes draw into the colour target
  // with the depth buffer attached.
  if (pass->mask == kRenderLogoStamp) {
    SetPassTargets({&pass->targetSet->sceneColour.renderTargetView}, nullptr);
  } else {
    SetPassTargets({&pass->targetSet->colour.renderTargetView}, &pass->targetSet->depthView);
  }
  BindOptionalView(0, DefaultTextureView(kDefaultPreviewBack));
  BindDeviceSampler(0, SamplerKind::kLinearClamp);
  DrawTriangle();
  UnbindTextureUnits(0, 1);
}

// ---- Clears.

ClearMaskShader::ClearMaskShader()
    : FullScreenShader(kShaderClearMask, "data\\shaders\\clearmask.glsl") {}

// The caller chooses the target, so this does not depend on the current pass's target set. The
// targets are released at the end, which lets the caller read the view as a texture straight away.
void ClearMaskShader::Clear(const gpu::View& target, const float mask[4]) {
  if (!constantBuffer) CreateConstantBuffer(16);
  Begin(0);
  gpu::UpdateBuffer(constantBuffer, 0, mask, 4 * sizeof(float));
  SetPassTargets({&target}, nullptr);
  DrawTriangle();
  gpu::SetRenderTargets({}, nullptr);
}

ClearStencilShader::ClearStencilShader()
    : FullScreenShader(kShaderClearStencil, "data\\shaders\\clearstencil.glsl") {}

}  // namespace caldrix

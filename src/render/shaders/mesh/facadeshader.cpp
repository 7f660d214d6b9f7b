#include "render/shaders/mesh/facadeshader.h"

#include "render/device/device.h"
#include "render/shaders/shader.h"

namespace caldrix {

namespace gpu = platform::gpu;

namespace {

const FacadeSource*& InstalledFacadeSource() {
  static const FacadeSource* source = nullptr;
  return source;
}

void TransposeInto(const Matrix& m, float out[16]) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) out[i * 4 + j] = m.m[j][i];
}

// The cube picture's texture unit, after the mesh program's four.
constexpr uint32_t kFacadePictureUnit = 4;

}  // namespace

FacadeSource::~FacadeSource() = default;
void SetFacadeSource(const FacadeSource* source) { InstalledFacadeSource() = source; }

void FacadeItem::Reset() {
  MeshItem::Reset();
  picture.reset();
}

void FacadeItem::Setup(const MeshDrawRequest& request) {
  MeshItem::Setup(request);
  instanceable = false;
  // The room is seen through the opening from either side, whichever way its surface faces.
  cullKind = kCullNone;
  cullMode = kCullNone;
  TransposeInto(request.world, facade.world);
  const FacadeSource* source = InstalledFacadeSource();
  FacadeLook look;
  if (!request.object || !source || !source->Describe(*request.object, &look)) return;
  TransposeInto(look.mapping, facade.mapping);
  picture = std::move(look.picture);
}

FacadeShader::FacadeShader(const MeshShaderConfig& config) : MeshShaderBase(config) {}

void FacadeShader::DrawItem(MeshItem& item) {
  FacadeItem& facade = static_cast<FacadeItem&>(item);
  BindStreamedBlock(2, &facade.facade, sizeof(FacadeConstants));
  if (firstItem_ || facade.picture.get() != lastPicture_) {
    firstItem_ = false;
    lastPicture_ = facade.picture.get();
    gpu::BindTexture(kFacadePictureUnit, lastPicture_);
  }
  MeshShaderBase::DrawItem(item);
}

void FacadeShader::Draw() {
  // The draw ends by unbinding every unit: each draw binds its first picture afresh.
  lastPicture_ = nullptr;
  firstItem_ = true;
  MeshShaderBase::Draw();
}

void FacadeShader::SetSamplers() {
  MeshShaderBase::SetSamplers();
  if (RenderDevice* device = Device())
    gpu::BindSampler(kFacadePictureUnit,
                     &device->GetSampler(device->highQualityMode, SamplerKind::kAnisotropicClamp));
}

}  // namespace caldrix

#include "lights/iespreview.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/math/angles.h"
#include "library/offscreenrender.h"
#include "library/previewfiles.h"
#include "library/previewmgr.h"
#include "lights/iesprofile.h"
#include "lights/lightemitter.h"
#include "models/model.h"
#include "models/modelcache.h"
#include "objects/resref.h"
#include "platform/text.h"
#include "render/device/device.h"
#include "render/device/renderpass.h"
#include "render/shaders/lights/lightshaders.h"
#include "render/shaders/post/calcmaxlightshader.h"
#include "render/shaders/shadertable.h"
#include "render/textures/cubetex.h"
#include "render/textures/scratchimage.h"
#include "render/textures/texture.h"

namespace caldrix {

namespace {

// The full-screen point-light shader: the preview camera stands inside the light's reach.
constexpr int kPointQuadShader = 41;
// The profile's preview pass and its picture.
constexpr uint32_t kIesPassMask = 0x100;
constexpr int kIesPictureSize = kPreviewSize;
constexpr float kIesFieldOfView = 60.0f * kPiF / 180.0f;
constexpr float kIesNear = 6.0f;
constexpr float kIesFar = 5000.0f;
constexpr float kIesConeAngle = 60.0f * kPiF / 180.0f;
constexpr float kIesRange = 12000.0f;
// Load flags of a picture profile: as the lights load theirs.
constexpr uint32_t kPictureProfileFlags = 0x8C;

// The profile as it is now on disk: an ".ies" file is read afresh (the lights keep the
// profiles they made for the run, which would show a changed file as it was), a picture
// through the texture cache as the lights load it.
Texture* LoadProfileForPreview(const std::string& item) {
  if (!platform::ToLowerCase(item).ends_with(".ies")) {
    Texture* picture = GetTexture(item, kPictureProfileFlags);
    return picture && (picture->loadFlags & kTexFromFile) != 0 ? picture : nullptr;
  }
  std::vector<uint8_t> bytes;
  if (!ReadDataFile(item, &bytes)) return nullptr;
  IesProfile profile;
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (ReadIesProfile(text, profile) != IesStatus::kOk) return nullptr;
  return MakeIesProfileTexture(profile);
}

RenderPassOptions IesPassOptions() {
  RenderPassOptions options;
  options.hourOfDay = 9.0f;
  std::fill(std::begin(options.colour1), std::end(options.colour1), 1.0f);
  std::fill(std::begin(options.colour2), std::end(options.colour2), 0.0f);
  options.value28 = 1.0f;
  options.toneMapValue = 0.0f;
  // The sun shines from straight below the floor: only the profile's light is seen.
  options.sunAngleX = options.secondLightAngleX = -90.0f * kPiF / 180.0f;
  options.sunAngleY = options.secondLightAngleY = 0.0f;
  options.viewMode = 0;
  options.passSwitches = 0xFFFFFFFFu;
  options.exposure = options.contrast = options.bloom = options.shadows = 0;
  options.toneMapStrength = 0;
  options.saturation = -20;
  options.whiteBalance = 6500;
  return options;
}

}  // namespace

IesItems::IesItems(Model& model, LightEmitter& light) : model_(model), light_(light) {
  castsShadows = true;
}

void IesItems::Queue() {
  model_.Queue();
  if (auto* points = dynamic_cast<PointLightShaderBase*>(GetShader(kPointQuadShader)))
    points->AddItem(light_.Record(light_.colour, light_.range));
}

platform::Image MakeIesPreview(const PreviewRequest& request) {
  const std::string file = GetPreviewFilePath(request.item);
  if (!request.force && !file.empty()) {
    platform::Image stored = LoadPreviewImage(file);
    if (!stored.IsEmpty()) return stored;
  }
  RenderDevice* device = Device();
  if (!device || !device->IsCreated() || request.item.empty()) return {};
  ResRef<Texture> profile(LoadProfileForPreview(request.item));
  if (!profile) return {};
  // A model that stood in for a missing stage file does not count.
  const ResRef<Model> stage(GetModelInstance(kIesPreviewModel));
  if (!stage || !IsModelFileLoaded(*stage)) return {};

  LightEmitter light(kEmitterPoint, {0, 16, -1.5f}, {0, -1, 0}, {0, 0, 1});
  light.Set(kEmitterPoint, {0, 16, -1.5f}, {0, -1, 0}, {0, 0, 1}, {1, 1, 1}, kIesConeAngle,
            kIesRange, false, 1.0f, false, profile.get());

  RenderPassParams params;
  params.kind = kPassPerspective;
  params.mask = kIesPassMask;
  Matrix view;
  view.SetLookAt({0, 6, -24}, {0, 6, 0}, {0, 1, 0});
  SetSquarePerspective(params, view, kIesFieldOfView, kIesNear, kIesFar);
  const RenderPassOptions options = IesPassOptions();
  params.options = &options;
  CubeTexture* black = GetCubeTexture(kBlackCubePath, 0);

  ScratchImage picture;
  {
    IesItems items(*stage.get(), light);
    // The brightest channel is stretched to white: a weak profile and a strong one both show
    // the shape of their pool.
    picture = RenderOffscreen(
        params, kIesPictureSize, kIesPictureSize, &items, 0,
        [black](RenderPass& pass) { pass.probe = black; },
        [] {
          if (CalcMaxLightShader* stretch = GetCalcMaxLightShader()) stretch->Run();
        });
  }
  // The light lets go of its profile before the made texture does.
  light.profile.Set(nullptr);
  if (picture.IsEmpty()) return {};
  // A library that cannot take the preview file still shows the picture, through a
  // temporary file.
  return StorePreviewPicture(file, picture, false, file.empty() || !IsPreviewWritable(file));
}

}  // namespace caldrix

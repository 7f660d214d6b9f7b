/*
 * Supplies the preview image of a style, trying three sources in turn: the stored preview file, a
 * freshly rendered strip for sky styles, and a default picture. A sky strip holds three square
 * cells, one for each hour in kSkyHours, and RenderSkyStylePicture draws one cell by rendering a
 * flat ground model under the requested sky. Finished strips go through StorePreviewPicture under
 * the same file name that was first looked up.
 */
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "foundation/math/angles.h"
#include "foundation/text/textutils.h"
#include "library/modelitems.h"
#include "library/offscreenrender.h"
#include "library/previewfiles.h"
#include "library/previewmgr.h"
#include "library/stylepreview.h"
#include "materials/material.h"
#include "mesh/mesh.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/programconstants.h"
#include "persist/settings.h"
#include "persist/timeofdaypreset.h"
#include "render/textures/pictureops.h"
#include "render/textures/texture.h"

namespace caldrix {

namespace {

namespace pf = pixelformat;

// Shown for a style whose library preview is missing.
constexpr char kDefaultStylePreview[] = "data\\default\\default_style_preview.dds";
constexpr char kSkyStyleFolder[] = "data\\sky\\style\\";
// The hours of the three cells of a sky strip, left to right.
constexpr float kSkyHours[3] = {9.0f, 18.0f, 21.0f};
// Rendered at this size, then resized to kPreviewSize for the cell.
constexpr int kSkyRenderSize = 800;
// The ground reaches this far each way, in the lawn's green.
constexpr float kGroundReach = 36000.0f;
constexpr float kSkyNear = 6.0f;
// Fog of the sky pictures: from 1200 feet, falling off over 7200 units, half strength.
constexpr float kSkyFogStart = 14400.0f;
constexpr float kSkyFogFalloff = 1.0f / 7200.0f;
constexpr float kSkyFogAmount = 0.5f;
constexpr int kSkyMoonStyle = 5;
constexpr int32_t kSkyPreset = 4;
constexpr uint32_t kSkyFeaturesCleared = 0x100;
constexpr uint32_t kSkyFeaturesSet = 0x40;

// One flat square of ground at height 0, facing up.
std::unique_ptr<Model> GroundModel() {
  auto material = std::make_shared<Material>(
      Material::FromColor({0.4431373f, 0.69411767f, 0.3529412f, 1.0f}, nullptr, 0, -1, true));
  // The corners lie at plus and minus 36000, a square 72000 units wide. Triangles 0-1-2 and 0-2-3
  // share a diagonal and have the same winding, whose cross product points up like the vertex
  // normals.
  const float r = kGroundReach;
  const std::vector<MeshVertex> vertices = {{{-r, 0, -r}, {0, 1, 0}, 0, 0},
                                            {{-r, 0, r}, {0, 1, 0}, 0, 1},
                                            {{r, 0, r}, {0, 1, 0}, 1, 1},
                                            {{r, 0, -r}, {0, 1, 0}, 1, 0}};
  // The model is made first because its parts take a pointer to it. Moving the unique_ptr on
  // return does not move the model, so those pointers stay valid.
  auto model = std::make_unique<Model>("skystylepreview");
  auto root = std::make_unique<ModelPart>("", model.get());
  auto ground = std::make_unique<ModelPart>("ground", model.get());
  ground->AddMesh(Mesh::Create(std::move(material), {0, 1, 2, 0, 2, 3}, vertices));
  root->AddChild(std::move(ground));
  model->SetRootPart(std::move(root));
  return model;
}

}  // namespace

// Returns one square cell of kPreviewSize, or an empty picture if rendering or resizing fails.
// Without global settings the sun pitch stays 0 and the fog colour stays as HourLitOptions set it.
ScratchImage RenderSkyStylePicture(std::string_view item, float hour) {
  std::unique_ptr<Model> model = GroundModel();
  Settings* settings = Settings::Global();
  float pitch = 0.0f;
  float heading = 0.0f;
  if (settings) settings->GetSunPathHour(hour, false, pitch, heading);
  RenderPassOptions options = HourLitOptions(hour, pitch, kPiF);
  options.atmosphere[0] = kSkyFogStart;
  options.atmosphere[1] = kSkyFogFalloff;
  options.atmosphere[2] = kSkyFogAmount;
  options.atmosphere[3] = 0.0f;
  if (settings) {
    TimeOfDayPreset preset;
    settings->GetTimeOfDayPreset(hour, preset);
    options.atmosphere[4] = preset.FogColor.r;
    options.atmosphere[5] = preset.FogColor.g;
    options.atmosphere[6] = preset.FogColor.b;
  }
  options.viewMode = kSkyPreset;
  // Clears one bit and sets another, leaving the user's other preview options alone. Without
  // settings, 256 is 0x100, which the mask removes, so the result is just 0x40.
  options.passSwitches =
      ((settings ? settings->PreviewRenderOption : 256u) & ~kSkyFeaturesCleared) | kSkyFeaturesSet;

  RenderPassParams params;
  params.kind = kPassPerspective;
  params.mask = kRenderSkyPicture;
  // Turned to look along -z, 30 degrees above the horizon, from 120 units up.
  Matrix view;
  view.RotateY(kPiF);
  view.RotateX(30.0f * kPiF / 180.0f);
  view.TranslateXYZ(0.0f, -120.0f, 0.0f);
  SetSquarePerspective(params, view, kHalfPiF, kSkyNear, kPerspectiveFar);
  // `params` keeps a pointer to `options`, and `items` is built on `*model`; all of them must stay
  // alive until RenderOffscreen returns.
  params.options = &options;
  ModelItems items(*model);
  // An owned copy of the name, which the callback below captures by reference.
  const std::string style(item);
  const ScratchImage rendered =
      RenderOffscreen(params, kSkyRenderSize, kSkyRenderSize, &items, 0, [&](RenderPass& pass) {
        pass.skyStyle = style;
        pass.moonStyle = kSkyMoonStyle;
      });
  ScratchImage picture;
  if (rendered.IsEmpty() || !ResizePicture(rendered, kPreviewSize, kPreviewSize, &picture))
    return {};
  return picture;
}

platform::Image MakeStylePreview(const PreviewRequest& request) {
  // Style previews are files of the library: an existing one is always loaded. Only sky
  // styles are drawn, when their file is missing.
  const std::string file = GetPreviewFilePath(request.item);
  platform::Image stored = LoadPreviewImage(file);
  if (!stored.IsEmpty()) return stored;
  // Drawing needs a file name to store under, and the sky folder may appear anywhere in the path,
  // in any letter case. Other styles go straight to the default picture.
  if (!file.empty() && FindSubstringNoCase(request.item, kSkyStyleFolder) != std::string::npos) {
    ScratchImage strip;
    if (strip.Initialize(pf::kR8G8B8A8Unorm, kPreviewSize * 3, kPreviewSize)) {
      bool any = false;
      for (size_t i = 0; i < 3; ++i) {
        const ScratchImage cell = RenderSkyStylePicture(request.item, kSkyHours[i]);
        // A failed hour is skipped and its third of the strip stays as Initialize made it; one
        // good cell is enough to store the strip.
        if (cell.IsEmpty()) continue;
        any = true;
        // Bytes in one cell row; a strip row is three of these. If kPreviewSize were 100, `row`
        // would be 400, and row 2 of cell 1 would start at 2 * 400 * 3 + 400 = 2800. Both pictures
        // are addressed as tightly packed.
        const size_t row = static_cast<size_t>(kPreviewSize) * 4;
        for (size_t y = 0; y < static_cast<size_t>(kPreviewSize); ++y)
          std::memcpy(&strip.Level(0)[y * row * 3 + i * row], &cell.Level(0)[y * row], row);
      }
      if (any) {
        platform::Image drawn = StorePreviewPicture(file, strip, true, false);
        // An empty result from storing falls through to the default picture.
        if (!drawn.IsEmpty()) return drawn;
      }
    }
  }
  // The last resort, returned without a check, so the caller can still receive an empty image.
  return LoadPreviewImage(kDefaultStylePreview);
}

}  // namespace caldrix

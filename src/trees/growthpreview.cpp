/*
 * Grows a plant once per whole year between two ages and renders each year to a picture.
 * MakeGrowthPictures works in two passes: the first generates the models and joins their bounds
 * into one box, the second hands each model and that box to RenderGrowthFrame. The passes cannot
 * be merged, since the shared camera depends on the size of every year's model. Results reach the
 * caller's struct only after the last render, so a cancelled run leaves it empty.
 */
#include "trees/growthpreview.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>

#include "foundation/math/angles.h"
#include "foundation/math/matrix.h"
#include "foundation/math/projection.h"
#include "library/modelitems.h"
#include "library/offscreenrender.h"
#include "library/previewpicture.h"
#include "materials/material.h"
#include "mesh/mesh.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "render/textures/texture.h"
#include "persist/settings.h"
#include "render/device/renderpass.h"
#include "render/framerender.h"
#include "trees/hdtreeseed.h"
#include "trees/treegenerator.h"

namespace caldrix {

namespace {

constexpr float kFieldOfView = 30.0f * kPiF / 180.0f;
constexpr float kViewPitch = -30.0f * kPiF / 180.0f;
constexpr float kNearPlane = 6.0f;
constexpr float kFarPlane = 48000.0f;
// Closer than the plain fit: the plant fills the picture, its ground runs out of it.
constexpr float kFitFactor = 0.75f;
constexpr float kGroundHalfSize = 36000.0f;
constexpr float kHour = 10.0f;
constexpr float kLightPitch = 50.0f * kPiF / 180.0f;
constexpr float kLightHeading = -30.0f * kPiF / 180.0f;
// The render preset of previews and their feature mask when no settings say otherwise.
constexpr int32_t kPreviewPreset = 4;
constexpr uint32_t kPreviewFeatures = 256;
// The same grey as the ground's material in AddGround, 0x80 being 128 of 255.
constexpr uint32_t kGroundGrey = 0x808080u;

int32_t WholeYears(float years) {
  // Halves round away from zero, so 2.5 becomes 3; an infinite or NaN age counts as year 0.
  return std::isfinite(years) ? static_cast<int32_t>(std::lround(years)) : 0;
}

RenderPassOptions GrowthLighting() {
  RenderPassOptions options = HourLitOptions(kHour, kLightPitch, kLightHeading);
  const Settings* settings = Settings::Global();
  options.viewMode = kPreviewPreset;
  options.passSwitches = settings ? settings->PreviewRenderOption : kPreviewFeatures;
  // As bright as the library's previews.
  options.exposure = 2;
  options.toneMapStrength = 100;
  return options;
}

// A grey square at height 0 under the plant, as a part of the model of its own.
void AddGround(Model& model) {
  ModelPart* root = model.Root();
  if (!root) return;
  const float h = kGroundHalfSize;
  std::vector<MeshVertex> vertices(4);
  // The corners run around the square, and the two triangles below share the diagonal from corner
  // 0 to corner 2. Their order makes both face up, in agreement with the normals.
  const Point3 corners[4] = {{-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}};
  for (size_t i = 0; i < 4; ++i) {
    vertices[i].position = corners[i];
    vertices[i].normal = {0, 1, 0};
  }
  const std::vector<int32_t> indices = {0, 1, 2, 0, 2, 3};
  constexpr float grey = 128.0f / 255.0f;
  auto material = std::make_shared<Material>(
      Material::FromColor({grey, grey, grey, 1.0f}, nullptr, 0, kMeshShader, false));
  std::unique_ptr<Mesh> mesh = Mesh::Create(std::move(material), indices, vertices);
  if (!mesh) return;
  auto part = std::make_unique<ModelPart>("", &model);
  MeshList meshes;
  meshes.push_back(std::move(mesh));
  part->AppendMeshes(std::move(meshes));
  root->AddChild(std::move(part));
  // The part was added behind the model's back, so the model has to be told that its contents
  // changed.
  model.MarkDirty();
}

}  // namespace

int32_t GrowthYearCount(float age1, float age2) {
  // Ages 3.4 and 10.5 round to 3 and 11 and give 9 pictures; equal ages give 1.
  return std::abs(WholeYears(age2) - WholeYears(age1)) + 1;
}

platform::Image RenderGrowthFrame(Model& model, const Box3& unionBox) {
  // This changes the caller's model for good, so render a model only once or it collects a second
  // ground. The camera is fitted to `unionBox`, which must not include the ground.
  AddGround(model);
  Matrix rotation;
  rotation.RotateX(kViewPitch);
  Point3 eye;
  Point3 target;
  ComputeFitDistance(unionBox, rotation, PixelRect{0, 0, kGrowthPictureSize, kGrowthPictureSize},
                     kFieldOfView, kNearPlane, kFitFactor, eye, target);
  RenderPassParams params;
  params.kind = kPassPerspective;
  params.mask = kRenderCapture;
  Matrix view;
  view.SetLookAt(eye, target, {0, 1, 0});
  SetSquarePerspective(params, view, kFieldOfView, kNearPlane, kFarPlane);
  const RenderPassOptions options = GrowthLighting();
  // Only a pointer is stored, so `options` has to live until the render below is done.
  params.options = &options;
  ScratchImage picture;
  {
    // Has to stay in scope for the whole render, as it holds the wind still.
    StillWind still;
    ModelItems items(model);
    picture = RenderOffscreen(params, kGrowthPictureSize, kGrowthPictureSize, &items, kGroundGrey);
  }
  if (picture.IsEmpty()) return {};
  return PreviewBitmapFromPicture(picture);
}

bool MakeGrowthPictures(const HDTreeSeed& seed, int32_t ageSeason, float age1, float age2,
                        RenderProgress& progress, GrowthPictures& out) {
  out = GrowthPictures{};
  if (seed.styles.size() != 8 || ageSeason < 0 || ageSeason > 7) return false;
  // The eight styles are four young seasons followed by four mature ones. For `ageSeason` 6 the
  // season is 2, its bit is 4, and styles 2 and 6 are the pair.
  const int32_t season = ageSeason % 4;
  const uint32_t seasonBit = 1u << season;
  const int32_t y1 = WholeYears(age1);
  const int32_t y2 = WholeYears(age2);
  const int32_t first = std::min(y1, y2);
  const int32_t count = GrowthYearCount(age1, age2);

  // The young and the mature style of the shown season, blended year by year.
  HDTreeSeed pair("");
  pair.styles.push_back(std::make_unique<HDTreeStyle>(*seed.styles[static_cast<size_t>(season)]));
  pair.styles.push_back(
      std::make_unique<HDTreeStyle>(*seed.styles[static_cast<size_t>(season + 4)]));
  const std::vector<std::string> names = pair.GetStyleListTexts();
  std::string caption = names[0] + " - " + names[1];

  std::vector<std::unique_ptr<Model>> models;
  Box3 unionBox;
  HDTreeStyle working;
  for (int32_t i = 0; i < count; ++i) {
    progress.SetPos(i);
    progress.PumpMessages();
    if (progress.IsCancelled()) return false;
    // Ages 5 and 2.4 give first year 2 and count 4, so the plant is grown at 24, 36, 48 and 60
    // months.
    const float months = static_cast<float>((first + i) * 12);
    int32_t lo = 0;
    int32_t hi = 0;
    float factor = 0;
    if (!pair.FindStylePair(months, seasonBit, lo, hi, factor)) return false;
    pair.GetBlendedStyle(working, lo, hi, factor);
    auto model = std::make_unique<Model>("growthpreview");
    TreeGenerator generator(&pair, working, 0);
    generator.GetModel(*model, static_cast<int32_t>(months), false, false);
    // Read before any ground is added; with the ground in it the box would be 72000 wide and the
    // plant would vanish in the picture.
    const Box3& box = model->GetBounds();
    if (!box.IsEmpty()) {
      unionBox.AddPoint(box.Min());
      unionBox.AddPoint(box.Max());
    }
    models.push_back(std::move(model));
  }

  // When no year grew anything, a box 24 wide and 24 high still gives the camera something to fit.
  if (unionBox.IsEmpty()) unionBox = Box3{-12, 0, -12, 12, 24, 12};
  std::vector<platform::Image> years;
  years.reserve(models.size());
  for (int32_t j = 0; j < count; ++j) {
    // Rendering continues where growing stopped: with 4 years, growing reports 0 to 3, rendering 4
    // to 7, and the end is 8.
    progress.SetPos(count + j);
    progress.PumpMessages();
    if (progress.IsCancelled()) return false;
    years.push_back(RenderGrowthFrame(*models[static_cast<size_t>(j)], unionBox));
  }
  progress.SetPos(2 * count);
  out.years = std::move(years);
  out.firstYear = first;
  out.caption = std::move(caption);
  return true;
}

}  // namespace caldrix

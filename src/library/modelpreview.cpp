/*
 * Makes the small square picture of a model. A preview request is answered from its stored file
 * where that can be loaded, and otherwise by a render whose result is handed on for storing. The
 * render works on a private copy: it is brought to a standard size and place, seen by a camera
 * fitted to its bounds, cropped around those bounds as projected, resized and sharpened. An empty
 * picture stands for failure from one step to the next.
 */
#include "library/modelpreview.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "foundation/math/angles.h"
#include "foundation/math/matrix.h"
#include "foundation/math/projection.h"
#include "library/modelitems.h"
#include "library/offscreenrender.h"
#include "library/previewfiles.h"
#include "library/previewmgr.h"
#include "materials/material.h"
#include "mesh/mesh.h"
#include "models/model.h"
#include "models/modelcache.h"
#include "models/modelpart.h"
#include "objects/resourceregistries.h"
#include "objects/resref.h"
#include "persist/settings.h"
#include "render/device/device.h"
#include "render/device/renderpass.h"
#include "render/renderinputs.h"
#include "render/textures/pictureops.h"
#include "render/textures/texture.h"
#include "render/textures/texutils.h"

namespace caldrix {

namespace {

namespace pf = pixelformat;

// The model is scaled to this largest extent and lifted this far off the ground.
constexpr float kNormalSize = 120.0f;
constexpr float kLift = 1.0f;
constexpr float kModelFieldOfView = 30.0f * kPiF / 180.0f;
constexpr float kModelNear = 6.0f;
constexpr float kModelFar = 5000.0f;
constexpr float kModelHour = 10.0f;
constexpr float kModelLightPitch = 50.0f * kPiF / 180.0f;
constexpr float kModelLightHeading = -10.0f * kPiF / 180.0f;
// The render preset of previews and the preview feature mask when no settings say otherwise.
constexpr int32_t kModelPreset = 4;
constexpr uint32_t kPreviewFeatures = 256;
constexpr int kSmallestCrop = 4;
constexpr float kGlassOpacity = 0.2f;
// The centre weight of the sharpening kernel by level (0: none).
constexpr std::array<int, 5> kSharpenWeights = {0, 30, 25, 20, 10};

RenderPassOptions PreviewOptions(float exposureBias) {
  RenderPassOptions options = HourLitOptions(kModelHour, kModelLightPitch, kModelLightHeading);
  const Settings* settings = Settings::Global();
  options.viewMode = kModelPreset;
  options.passSwitches = settings ? settings->PreviewRenderOption : kPreviewFeatures;
  // Exposure is passed in whole tenths, the rest cut off: a bias of 0.25 gives 2.
  options.exposure = static_cast<int32_t>(10.0f * exposureBias);
  options.toneMapStrength = 100;
  return options;
}

// The copy stands centred on the origin with its lowest point on the ground, its largest
// extent scaled to 120 units and lifted by one. Returns whether it is flat (a slab seen
// best from above), judged before scaling.
bool PlaceCopy(Model& copy) {
  ModelPart* root = copy.Root();
  root->ClearLodMarks();
  copy.BuildLodSet();
  // The root's own transform is dropped first, so the bounds measured below don't include it.
  // MarkDirty follows each change of the transform, before bounds are read again.
  root->SetLocalTransform(Matrix::Identity);
  copy.MarkDirty();
  const Box3 first = copy.GetBounds();
  // A model without extent keeps the identity transform and counts as not flat.
  if (first.IsEmpty()) return false;
  const float width = first.maxX - first.minX;
  const float height = first.maxY - first.minY;
  const float depth = first.maxZ - first.minZ;
  // The limits are in the model's own units: a slab 200 wide, 5 high and 150 deep is flat.
  const bool flat = height < 10.0f && width > kNormalSize && depth > kNormalSize;
  float largest = std::max({width, height, depth});
  // Keeps a model shrunk to a point from dividing by zero; its scale becomes 120.
  if (largest < 1e-5f) largest = 1.0f;
  const float scale = kNormalSize / largest;
  Matrix local;
  // Centring comes before scaling and the lift after it, so the lift stays one unit at any scale.
  // A box with x 0 to 200 and y 10 to 15 moves to -100 to 100 and 0 to 5, shrinks by 0.6 to -60 to
  // 60 and 0 to 3, and ends at y 1 to 4.
  local.TranslateXYZ(-(first.minX + first.maxX) / 2, -first.minY, -(first.minZ + first.maxZ) / 2);
  if (scale != 1.0f) local.ScaleXYZ(scale, scale, scale);
  local.TranslateXYZ(0.0f, kLift, 0.0f);
  root->SetLocalTransform(local);
  copy.MarkDirty();
  return flat;
}

// A model made of one transparent mesh only (a glass pane) would barely show: its material
// becomes fully glossy and at least 20 % opaque, on the copy only.
void ShowGlass(Model& copy) {
  std::vector<Mesh*> meshes;
  copy.Root()->CollectMeshes(meshes, true, PartFilter::kAll);
  if (meshes.size() != 1 || !meshes[0]->GetMaterial()) return;
  const Material& material = *meshes[0]->GetMaterial();
  if (material.shader != kAlphaMeshShader) return;
  // The change goes into a new material that replaces the mesh's one, so other holders of the old
  // material see no difference.
  auto glass = std::make_shared<Material>(material);
  glass->pbr[0] = 1.0f;
  glass->pbr[1] = 1.0f;
  glass->pbr[2] = 0.0f;
  // An opacity of 0.05 rises to 0.2, while 0.6 stays.
  glass->color.w = std::max(glass->color.w, kGlassOpacity);
  glass->key = 0;
  meshes[0]->SetMaterial(std::move(glass));
}

// The square about the box's projection in the pass's pixels, grown by a margin of 5 % of
// the render (less where an image edge is nearer), clamped to the image.
struct CropRect {
  // x1 and y1 are exclusive and may equal the image size.
  int x0, y0, x1, y1;
};
CropRect CropAround(const Box3& box, const Matrix& viewProjection, int size) {
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  if (!box.IsEmpty()) {
    for (int corner = 0; corner < 8; ++corner) {
      // The three bits of `corner` pick min or max per axis: 5 is maxX, minY, maxZ.
      Float4 p{corner & 1 ? box.maxX : box.minX, corner & 2 ? box.maxY : box.minY,
               corner & 4 ? box.maxZ : box.minZ, 1.0f};
      viewProjection.TransformFloat4(p);
      // A corner at or behind the eye has no valid projection; dividing by its w would give a
      // mirrored or huge position.
      if (p.w <= 1e-6f) continue;
      // Maps -1 to 1 onto 0 to `size`, with y turned over because pixel rows run downwards. At
      // size 512, x/w = -0.5 and y/w = 0.5 both give 128.
      const float sx = (p.x / p.w * 0.5f + 0.5f) * static_cast<float>(size);
      const float sy = (0.5f - p.y / p.w * 0.5f) * static_cast<float>(size);
      x0 = std::min(x0, sx);
      y0 = std::min(y0, sy);
      x1 = std::max(x1, sx);
      y1 = std::max(y1, sy);
    }
  }
  auto clampTo = [size](float v) {
    return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(size)));
  };
  CropRect r{clampTo(x0), clampTo(y0), clampTo(x1), clampTo(y1)};
  // With no corner projected the limits still hold their start values, x0 above x1. The empty
  // rectangle then grows to the smallest crop, 4 by 4 pixels in the top left corner.
  if (x0 > x1) r = {0, 0, 0, 0};
  if (r.x1 - r.x0 < kSmallestCrop) {
    r.x0 = 0;
    r.x1 = kSmallestCrop;
  }
  if (r.y1 - r.y0 < kSmallestCrop) {
    r.y0 = 0;
    r.y1 = kSmallestCrop;
  }
  // The longer side sets the square: 100 to 300 by 200 to 260 has half 100 and centre 200, 230,
  // giving 100 to 300 by 130 to 330.
  const int half = std::max(r.x1 - r.x0, r.y1 - r.y0) / 2;
  const int cx = (r.x0 + r.x1) / 2;
  const int cy = (r.y0 + r.y1) / 2;
  r = {cx - half, cy - half, cx + half, cy + half};
  // One margin serves all four sides, so adding it keeps the square. At size 512 it is at most 25
  // pixels, less near an edge, and 0 for a square that already overhangs the image; the clamps
  // below cut such an overhang off.
  const int margin = std::max(0, std::min({static_cast<int>(0.05f * static_cast<float>(size)),
                                           size - r.x1, size - r.y1, r.x0, r.y0}));
  r = {r.x0 - margin, r.y0 - margin, r.x1 + margin, r.y1 + margin};
  r.x0 = std::clamp(r.x0, 0, size);
  r.y0 = std::clamp(r.y0, 0, size);
  r.x1 = std::clamp(r.x1, 0, size);
  r.y1 = std::clamp(r.y1, 0, size);
  return r;
}

// Expects a non-empty image with four bytes a pixel and no padding between rows. A rectangle
// without extent still yields one pixel.
ScratchImage Crop(const ScratchImage& image, const CropRect& r) {
  const uint32_t w = static_cast<uint32_t>(std::max(1, r.x1 - r.x0));
  const uint32_t h = static_cast<uint32_t>(std::max(1, r.y1 - r.y0));
  ScratchImage out;
  if (!out.Initialize(pf::kR8G8B8A8Unorm, w, h)) return {};
  const std::span<const uint8_t> in = image.Level(0);
  std::span<uint8_t> pixels = out.Level(0);
  for (uint32_t y = 0; y < h; ++y) {
    // Holds reads inside the image when the rectangle starts at its very edge.
    const size_t sy = std::min<size_t>(static_cast<size_t>(r.y0) + y, image.height() - 1);
    for (uint32_t x = 0; x < w; ++x) {
      const size_t sx = std::min<size_t>(static_cast<size_t>(r.x0) + x, image.width() - 1);
      std::copy_n(&in[(sy * image.width() + sx) * 4], 4, &pixels[(y * size_t{w} + x) * 4]);
    }
  }
  return out;
}

void Sharpen(ScratchImage& picture, int level) {
  // Levels outside 1 to 4 leave the picture as it is.
  if (level <= 0 || level >= static_cast<int>(kSharpenWeights.size())) return;
  const int weight = kSharpenWeights[static_cast<size_t>(level)];
  if (weight <= 0) return;
  // The centre weight is a setting outside this function, so the former value is put back after
  // the filter has run.
  const int32_t saved = SharpenCentreWeight();
  SetSharpenCentreWeight(weight);
  // The factor runs from 1/22 at level 1 to 1/2 at level 4; weights in the table must therefore
  // stay above 8.
  FilterImage3x3(picture.Level(0).data(), picture.width(), picture.height(), picture.width(),
                 1.0f / static_cast<float>(weight - 8));
  SetSharpenCentreWeight(saved);
}

}  // namespace

ScratchImage RenderModelPicture(std::string_view item, Model* model,
                                const ModelPictureOptions& options) {
  RenderDevice* device = Device();
  if (!device || !device->IsCreated() || options.renderSize < kSmallestCrop ||
      options.outputSize < 1)
    return {};
  ScratchImage picture;
  {
    // A given model takes precedence over the item's name. This reference and the copy end with
    // the enclosing scope, before the registries are purged.
    const ResRef<Model> source(model ? model : GetModelInstance(item));
    if (!source || !IsModelFileLoaded(*source)) return {};
    // A private copy: the cached model is never touched.
    Model copy("modelpreview");
    copy.CopyFrom(*source.get());
    if (!copy.Root()) return {};
    const bool flat = PlaceCopy(copy);
    // Read after placement, since both the camera fit and the crop need the box as it is rendered.
    const Box3 box = copy.GetBounds();
    ShowGlass(copy);

    Matrix rotation;
    Point3 up{0, 1, 0};
    if (flat) {
      rotation.RotateX(-90.0f * kPiF / 180.0f);
      // Straight down the usual up vector is the view direction itself.
      up = {0, 0, 1};
    } else {
      rotation.RotateY(-30.0f * kPiF / 180.0f);
      rotation.RotateX(-options.viewPitch * kPiF / 180.0f);
    }
    const int size = options.renderSize;
    Point3 eye;
    Point3 target;
    ComputeFitDistance(box, rotation, PixelRect{0, 0, size, size}, kModelFieldOfView, 1.0f, 1.15f,
                       eye, target);
    RenderPassParams params;
    params.kind = kPassPerspective;
    params.mask = options.passMask;
    Matrix view;
    view.SetLookAt(eye, target, up);
    SetSquarePerspective(params, view, kModelFieldOfView, kModelNear, kModelFar);
    const RenderPassOptions passOptions = PreviewOptions(options.exposureBias);
    // The pass keeps only a pointer, so `passOptions` has to live until the render is done.
    params.options = &passOptions;

    const uint32_t background = options.passMask == kPreviewPassMask ? 0x808080u : 0u;
    CropRect crop{};
    ScratchImage rendered;
    {
      StillWind still;
      ModelItems items(copy);
      // The crop is worked out inside the render because it needs the view-projection matrix of
      // the pass itself.
      rendered = RenderOffscreen(params, size, size, &items, background, [&](RenderPass& pass) {
        crop = CropAround(box, pass.viewProjection, size);
      });
    }
    if (!rendered.IsEmpty()) rendered = Crop(rendered, crop);
    const uint32_t out = static_cast<uint32_t>(options.outputSize);
    // Sharpening comes after resizing, so it acts on the final pixels instead of being blurred by
    // the scaling.
    if (rendered.IsEmpty() || !ResizePicture(rendered, out, out, &picture)) picture.Clear();
    if (!picture.IsEmpty()) Sharpen(picture, options.sharpening);
  }
  // The cached models and pictures the render took are let go now, not at the next purge.
  if (ResourceRegistries* registries = GetResourceRegistries()) registries->PurgeAll();
  return picture;
}

platform::Image MakeModelPreview(const PreviewRequest& request) {
  // The render is passed as a function so that a stored preview costs no rendering.
  return MakeModelPreviewWith(
      request, [&request] { return RenderModelPicture(request.item, request.model); });
}

platform::Image MakeModelPreviewWith(const PreviewRequest& request,
                                     const std::function<ScratchImage()>& render) {
  const std::string file = GetPreviewFilePath(request.item);
  // A forced request skips the stored file; one that cannot be loaded falls through to a new
  // render.
  if (!request.force && !file.empty()) {
    platform::Image stored = LoadPreviewImage(file);
    if (!stored.IsEmpty()) return stored;
  }
  // Without a path, or with one that can't be written, the picture is marked temporary.
  const bool temporary = file.empty() || !IsPreviewWritable(file);
  return StorePreviewPicture(file, render(), true, temporary);
}

}  // namespace caldrix

// The look of a door or window from its library model: the object's own instance of the model,
// fitted to the object's width and height on its wall, the frame in the house's trim colour,
// the glass shown by the reflections, the blind drawn down by the covering amount and the
// opening behind the panes dark.
#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

#include "buildings/wallobject.h"
#include "materials/material.h"
#include "mesh/mesh.h"
#include "models/model.h"
#include "models/modelcache.h"
#include "models/modelpart.h"
#include "persist/datapaths.h"
#include "render/textures/texture.h"

namespace caldrix {

namespace {

// A packed colour (red in the low byte) as channels 0..1.
Float4 LookColorOf(uint32_t color) {
  constexpr float kByte = 1.0f / 255.0f;
  return {static_cast<float>(color & 0xFFu) * kByte, static_cast<float>((color >> 8) & 0xFFu) * kByte,
          static_cast<float>((color >> 16) & 0xFFu) * kByte, static_cast<float>((color >> 24) & 0xFFu) * kByte};
}

std::vector<FoundPart> LookPartsNamed(Model& model, std::string_view prefix) {
  std::vector<FoundPart> found;
  if (ModelPart* root = model.Root()) root->FindByPrefix(prefix, found, Matrix::Identity, true);
  return found;
}

// Every mesh of the parts gets a material of its own (the instance's materials may be shared
// with other objects' instances) in `color`.
void PaintLookParts(const std::vector<FoundPart>& parts, const Float4& color) {
  for (const FoundPart& found : parts) {
    for (auto& mesh : found.part->MutableMeshes()) {
      auto material = std::make_shared<Material>(*mesh->GetMaterial());
      material->color = color;
      mesh->SetMaterial(std::move(material));
    }
  }
}

}  // namespace

bool WallObject::BuildModelLook(const Matrix& frame, uint32_t trimColor) {
  showsLibraryModel_ = false;
  if (modelPath.empty()) return false;
  const std::string path = MakeRelativeDataPath(modelPath);
  if (!libraryModel_ || libraryPath_ != path) {
    libraryModel_.Set(GetModelInstance(path));
    libraryPath_ = path;
  }
  ModelPart* root = libraryModel_ ? libraryModel_->Root() : nullptr;
  if (!root) return false;
  Model& model = *libraryModel_;
  // The model's own size, without the blind, at its identity placement.
  const std::vector<FoundPart> coverings = LookPartsNamed(model, "covering");
  for (const FoundPart& found : coverings) {
    found.part->SetVisible(false);
    found.part->SetLocalTransform(Matrix::Identity);
  }
  root->SetLocalTransform(Matrix::Identity);
  model.MarkDirty();
  const Box3 native = model.GetBounds();
  if (native.IsEmpty()) return false;
  Box3 blind;
  for (const FoundPart& found : coverings) {
    found.part->SetVisible(true);
    found.part->ExtendBounds(blind);
    found.part->SetVisible(false);
  }
  const float nw = std::max(native.maxX - native.minX, 0.01f);
  const float nh = std::max(native.maxY - native.minY, 0.01f);
  const float sx = std::clamp(width, minSize, maxSize) / nw;
  const float sy = std::clamp(height, minSize, maxSize) / nh;
  // The depth follows the smaller factor, or with even scaling the one of the longer side.
  const float sz = scaleEvenly ? (nw > nh ? sx : sy) : std::min(sx, sy);
  // The model's bottom middle on the frame's origin; its z = 0 stays on the wall's face.
  Matrix local = Matrix::Identity;
  local.TranslateXYZ(-(native.minX + native.maxX) * 0.5f, -native.minY, 0.0f);
  local.ScaleXYZ(sx, sy, sz);
  local.Multiply(frame);

  PaintLookParts(LookPartsNamed(model, "trim"), LookColorOf(trimColor));
  const std::vector<FoundPart> glass = LookPartsNamed(model, "glass");
  for (const FoundPart& found : glass) found.part->SetVisible(reflections > 1.0f);
  PaintLookParts(glass, {1.0f, 1.0f, 1.0f, std::clamp(reflections, 0.0f, 100.0f) / 100.0f});
  const std::vector<FoundPart> openings = LookPartsNamed(model, "fx_opening");
  for (const FoundPart& found : openings) found.part->SetVisible(true);
  PaintLookParts(openings, {0.0f, 0.0f, 0.0f, 1.0f});
  // The blind hangs from its top, drawn down by the covering amount.
  const float amount = std::clamp(coveringAmt, 0.0f, 100.0f) / 100.0f;
  if (amount > 0.005f && !blind.IsEmpty()) {
    Matrix hang = Matrix::Identity;
    hang.TranslateXYZ(0.0f, -blind.maxY, 0.0f);
    hang.ScaleXYZ(1.0f, amount, 1.0f);
    hang.TranslateXYZ(0.0f, blind.maxY, 0.0f);
    for (const FoundPart& found : coverings) {
      found.part->SetLocalTransform(hang);
      found.part->SetVisible(true);
    }
    PaintLookParts(coverings, LookColorOf(coveringColor));
  }
  root->SetLocalTransform(local);
  model.MarkDirty();
  bounds = model.GetBounds();
  if (bounds.IsEmpty()) bounds.AddPoint({frame.m[3][0], frame.m[3][1], frame.m[3][2]});
  showsLibraryModel_ = true;
  return true;
}

}  // namespace caldrix

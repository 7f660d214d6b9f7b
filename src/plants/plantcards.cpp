#include "plants/plantcards.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <string>

#include "foundation/math/angles.h"
#include "foundation/math/box3.h"
#include "foundation/math/matrix.h"
#include "mesh/mesh.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/resref.h"
#include "plants/plantmodelref.h"
#include "plants/plantsymbolquad.h"
#include "plants/plantsymbols.h"
#include "render/coarsepicture.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/textures/texture.h"

namespace caldrix {

namespace {

// The card of one model: its picture and where the square sits on the model at its own
// placement (centre and half side, inches). Each plant's card model has a mesh of its own over
// the geometry and material of `quad`: the renderer draws every card of one picture in one
// instanced draw, and each mesh keeps the geometry alive as long as it needs it.
struct Card {
  // The model the card is made of, held while it waits to be made.
  ResRef<Model> source;
  ResRef<Texture> picture;
  std::unique_ptr<Mesh> quad;
  Point3 centre;
  float halfSide = 0.0f;
  bool failed = false;
};

std::map<std::string, Card>& Cards() {
  static std::map<std::string, Card> cards;
  return cards;
}

std::unique_ptr<RenderTargetSet>& CardTargets() {
  static std::unique_ptr<RenderTargetSet> targets;
  return targets;
}

bool& CardsEnabled() {
  static bool enabled = true;
  return enabled;
}

std::string CardKey(const PlantModelRef& ref) {
  const PlantModelInstance& instance = *ref.instance;
  return ref.path + "|" + std::to_string(instance.age) + "|" + std::to_string(instance.seasons) +
         "|" + std::to_string(instance.variation);
}

// Renders `source` from the side (looking along +z) into a card. False when nothing was drawn.
bool MakeCard(Model& source, Card& card) {
  Model copy("plantcardcopy");
  copy.CopyFrom(source);
  ModelPart* root = copy.Root();
  if (!root) return false;
  root->ClearLodMarks();
  root->SetLocalTransform(Matrix::Identity);
  copy.BuildLodSet();
  copy.MarkDirty();
  const Box3 box = copy.GetBounds();
  if (box.IsEmpty()) return false;
  card.centre = {(box.minX + box.maxX) / 2, (box.minY + box.maxY) / 2, (box.minZ + box.maxZ) / 2};
  card.halfSide = std::max({box.maxX - box.minX, box.maxY - box.minY, box.maxZ - box.minZ}) / 2;
  if (!(card.halfSide > 0.0f)) return false;
  std::unique_ptr<RenderTargetSet>& targets = CardTargets();
  if (!targets) {
    targets = std::make_unique<RenderTargetSet>(PlantCards::kPictureSize, PlantCards::kPictureSize,
                                                nullptr, false);
  }
  // The eye stands in front of the model's near side, looking at its middle.
  const float standOff = card.halfSide + 100.0f;
  Matrix view;
  view.SetLookAt({card.centre.x, card.centre.y, card.centre.z - standOff}, card.centre, {0, 1, 0});
  const float nearPlane = 1.0f;
  const float farPlane = 2.0f * standOff;
  Matrix projection;
  projection.SetOrthographic(card.halfSide, card.halfSide, nearPlane, farPlane);
  ScratchImage picture = plantsymbols::CutOutPicture(
      plantsymbols::RenderModelPicture(copy, view, projection, nearPlane, farPlane, *targets));
  if (picture.IsEmpty()) return false;
  Texture* texture = CreateTempTexture(std::move(picture), kTexHasAlpha);
  if (!texture) return false;
  // The square of the picture, two-sided, one unit each way.
  card.quad = MakePictureQuad(texture, 1.0f, -1.0f, 1.0f, {0, 0, -1}, true, false);
  if (!card.quad) return false;
  card.picture.Set(texture);
  return true;
}

// A plant's own card model over the card's quad.
std::unique_ptr<Model> MakeCardModel(const Card& card) {
  std::unique_ptr<Mesh> mesh = card.quad ? Mesh::ShareGeometry(*card.quad, card.quad->GetMaterial())
                                         : nullptr;
  if (!mesh) return nullptr;
  auto model = std::make_unique<Model>("plantcard");
  if (!model->Root()) model->Clear();
  MeshList meshes;
  meshes.push_back(std::move(mesh));
  model->Root()->AppendMeshes(std::move(meshes));
  return model;
}

}  // namespace

bool PlantCards::UseCard(const RenderPass& pass, const PlantModelRef& ref) {
  if (!CardsEnabled() || pass.mask != kRenderInteractive || !ref.instance ||
      ref.kind() == kPlantPicture)
    return false;
  if (pass.kind != kPassPerspective && pass.kind != kPassDepthOnly) return false;
  const float radius = std::max({ref.size.x, ref.size.y, ref.size.z}) / 2;
  const Point3 middle{ref.position.x, ref.position.y + ref.size.y / 2, ref.position.z};
  const float dx = middle.x - pass.eye.x;
  const float dy = middle.y - pass.eye.y;
  const float dz = middle.z - pass.eye.z;
  const float level = dx * dx + dz * dz;
  if (dy * dy > kSteepestView * kSteepestView * level) return false;
  const float distance = DrawingCoarsePicture() ? kMovingCardDistance : kCardDistance;
  return level + dy * dy >= distance * distance * radius * radius;
}

void PlantCards::SetEnabled(bool enabled) { CardsEnabled() = enabled; }

bool PlantCards::PlaceCard(const RenderPass& pass, PlantModelRef& ref,
                           std::unique_ptr<Model>& card) {
  Model* source = ref.model();
  if (!source || !ref.instance) return false;
  Card& shared = Cards()[CardKey(ref)];
  if (!shared.picture || !shared.quad) {
    // Made between frames: a frame being queued cannot render another picture.
    if (!shared.failed && !shared.source) shared.source.Set(source);
    return false;
  }
  if (!card) card = MakeCardModel(shared);
  ModelPart* root = card ? card->Root() : nullptr;
  if (!root) return false;
  const Point3& s = ref.scale;
  const float side = shared.halfSide * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
  Matrix placement;
  placement.ScaleXYZ(side, side, side);
  // Square to the view, as pictures that face the viewer turn.
  placement.RotateY(GetHeadingXZ(pass.forward) + std::numbers::pi_v<float> / 2);
  placement.TranslateXYZ(ref.position.x + shared.centre.x * s.x,
                         ref.position.y + shared.centre.y * s.y,
                         ref.position.z + shared.centre.z * s.z);
  root->SetLocalTransform(placement);
  card->MarkDirty();
  return true;
}

size_t PlantCards::MakePendingCards() {
  size_t made = 0;
  for (auto& [key, card] : Cards()) {
    if (!card.source) continue;
    card.failed = !MakeCard(*card.source, card);
    card.source.Reset();
    if (!card.failed) ++made;
  }
  return made;
}

void PlantCards::Release() {
  Cards().clear();
  CardTargets().reset();
}

}  // namespace caldrix

/*
 * Holds what outline-based kinds with a railing share: two owned models, the style file's path and
 * the outline. Drawing, bounds and mesh requests are passed to the built model, while style files
 * go through the kind's own ReadStyle and WriteStyle.
 */
#include "decks/railedoutline.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "decks/stylefiles.h"
#include "mesh/mesh.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "persist/persiststream.h"
#include "render/device/renderpass.h"

namespace caldrix {

namespace {

// The reference taken here is paired with the Release in the destructor. The root is reset so that
// the model has a part tree before anything is built into it.
std::unique_ptr<Model> MakeHeldModel(const std::string& name) {
  auto model = std::make_unique<Model>(name);
  model->AddRef();
  model->ResetRoot();
  return model;
}

}  // namespace

RailedOutline::RailedOutline(const ObjectRef& handle, const std::string& modelName,
                             const std::string& highlightName, int32_t labelText)
    : Object(handle),
      model_(MakeHeldModel(modelName)),
      highlightModel_(MakeHeldModel(highlightName)),
      labelText_(labelText) {}

RailedOutline::~RailedOutline() {
  // The references are given back while the models still exist; the unique_ptr members delete them
  // after this body ends.
  model_->Release();
  highlightModel_->Release();
}

bool RailedOutline::LoadStyle() {
  return ReadStyleFile(Style, [this](PersistStream& stream) { ReadStyle(stream); });
}

bool RailedOutline::SaveStyleFile(std::string_view path) {
  if (!WriteStyleFile(path, [this](PersistStream& stream) { WriteStyle(stream); })) return false;
  // Reached only after a successful write, so a failed save leaves Style naming the earlier file.
  Style = std::string(path);
  return true;
}

void RailedOutline::DrawSorted() { model_->DrawSorted(this); }

void RailedOutline::DrawSelectionGlow() { model_->QueueSelectionGlow(this); }

Box2 RailedOutline::GetPlanBounds(RenderPass& pass) { return model_->GetPlanBounds(pass); }

void RailedOutline::CollectModels(std::vector<Model*>& models) { models.push_back(model_.get()); }

void RailedOutline::GetMeshes(std::vector<Mesh*>& meshes, int32_t /*a*/, int32_t /*b*/) {
  model_->Root()->CollectMeshes(meshes, true, PartFilter::kVisible);
}

void RailedOutline::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  textId = labelText_;
  name.clear();
}

Box3 RailedOutline::GetBox3() { return model_->GetBounds(); }

void RailedOutline::SetXform(const Matrix& xform) {
  // The matrix alone changes here; the dirty mark has the models rebuilt at the new place.
  outline.matrix = xform;
  MarkDirty(kDirtyFull);
}

}  // namespace caldrix

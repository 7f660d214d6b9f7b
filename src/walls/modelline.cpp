/*
 * Joins a drawn line to the one model built from it. Drawing, meshes and plan bounds come from the
 * model alone, while picking and the box also use the line. Loading and moving change the line,
 * and moving marks the object dirty so that the model follows.
 */
#include "walls/modelline.h"

#include "foundation/math/pickrecord.h"
#include "foundation/text/stringtable.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "render/device/renderpass.h"
#include "view/outlinedrawing.h"

namespace caldrix {

ModelLine::ModelLine(const ObjectRef& handle, const char* modelName, int32_t nameText)
    : Object(handle), model_(std::make_unique<Model>(modelName)), nameText_(nameText) {
  model_->AddRef();
  model_->ResetRoot();
}

ModelLine::~ModelLine() = default;

void ModelLine::DrawSorted() { model_->DrawSorted(this); }

void ModelLine::QueuePlanShadows(PlanShadows& /*shadows*/) { model_->Draw(this); }

Box2 ModelLine::GetPlanBounds(RenderPass& pass) { return model_->GetPlanBounds(pass); }

// The outline is tried only in mode 1 with a current pass; the model is tried in either case.
void ModelLine::Pick(PickRecord& pick) {
  if (pick.mode == 1 && CurrentPass()) PickNearOutline(pick, *this, outline.outline);
  model_->Pick(pick, this);
}

void ModelLine::GetMeshes(std::vector<Mesh*>& meshes, int32_t, int32_t) {
  model_->Root()->CollectMeshes(meshes, true, PartFilter::kVisible);
}

void ModelLine::CollectModels(std::vector<Model*>& models) { models.push_back(model_.get()); }

void ModelLine::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  textId = nameText_;
  name = GetResString(nameText_);
}

bool ModelLine::IsClosed() const { return !outline.curves.empty() && outline.curves[0]->closed; }

Box3 ModelLine::GetBox3() {
  Box3 box = model_->GetBounds();
  if (box.IsEmpty()) box = outline.outline.GetBounds();
  return box;
}

// Clearing first keeps curves of an earlier state out of the loaded line.
void ModelLine::LoadLine(PersistStream& stream) {
  outline.curves.Clear();
  outline.LoadCurves(stream);
  outline.RemoveHoles();
}

void ModelLine::SetXform(const Matrix& xform) {
  outline.matrix = xform;
  MarkDirty(kDirtyFull);
}

}  // namespace caldrix

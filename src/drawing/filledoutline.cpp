/*
 * Holds what plan drawings with a fill and a line have in common: material set-up, the shared
 * parts of the record, placement, plan shadow and picking. A derived kind calls the record head,
 * handles its own keys, then calls the tail, in saving as in loading. Geometry is not rebuilt
 * here; a new matrix only marks the object dirty.
 */
#include "drawing/filledoutline.h"

#include "drawing/cadshape.h"
#include "persist/persiststream.h"
#include "render/textures/texture.h"
#include "scene/planshadows.h"
#include "view/view.h"

namespace caldrix {

FilledOutline::FilledOutline(const ObjectRef& handle, int32_t typeId, const char* texture)
    : CadObject(handle) {
  CadShape::SetUpMaterial(material, typeId);
  material.SetTexture(caldrix::GetTexture(texture, 0), false);
  material.UpdateUVTransform();
  outline.allowHoles = true;
}

FilledOutline::~FilledOutline() = default;

void FilledOutline::SaveRecordHead(PersistStream& stream, int32_t version) {
  CadObject::Save(stream);
  material.Save(stream);
  stream.WriteInt("Version", version);
  stream.WriteFloat("Transparency", Transparency);
}

void FilledOutline::SaveRecordTail(PersistStream& stream) {
  stream.WriteString("LineStyle", LineStyleToText(lineStyle));
  outline.SaveCurves(stream);
}

int32_t FilledOutline::LoadRecordHead(PersistStream& stream) {
  CadObject::Load(stream);
  material.Load(stream);
  // The UV transform is derived from the material's values, so it is worked out again once they
  // are loaded.
  material.UpdateUVTransform();
  int32_t version = 0;
  stream.ReadInt("Version", version);
  Transparency = 0.0f;
  stream.ReadFloat("Transparency", Transparency);
  return version;
}

void FilledOutline::LoadRecordTail(PersistStream& stream) {
  std::string style;
  stream.ReadString("LineStyle", style);
  LineStyleFromText(lineStyle, style);
  outline.LoadCurves(stream);
}

bool FilledOutline::IsClosed() const {
  return !outline.curves.empty() && outline.curves[0]->closed;
}

void FilledOutline::QueuePlanShadows(PlanShadows& shadows) {
  look.QueueShadow(shadows, Transparency, DisplayElevation);
}

void FilledOutline::SetXform(const Matrix& xform) {
  outline.matrix = xform;
  MarkDirty(kDirtyFull);
}

bool FilledOutline::AcceptsPick(PickRecord& /*pick*/) {
  // With no view at all the pick is accepted; otherwise only a plan view lets it through.
  const View* view = View::Global();
  return !view || view->ViewKind() == View::kPlan;
}

}  // namespace caldrix

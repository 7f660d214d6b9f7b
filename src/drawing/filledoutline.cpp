#include "drawing/filledoutline.h"

#include "drawing/cadshape.h"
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
  const View* view = View::Global();
  return !view || view->ViewKind() == View::kPlan;
}

}  // namespace caldrix

/*
 * Fills a CadShapeKind with what sets the curve apart, such as no material and a default
 * transparency of 100, and has BuildKindTemplate make the template.
 */
#include "drawing/cadcurve.h"

#include "foundation/text/stringtable.h"
#include "objects/kindcreator.h"

namespace caldrix {

void CadCurve::BuildPropTemplate() {
  CadShapeKind kind;
  kind.typeId = TypeId;
  kind.typeName = "CadCurve";
  kind.titleText = 6447;
  kind.material = false;
  kind.transparencyDefault = 100.0f;
  kind.noLineFlag = "0";
  kind.curveType = true;
  BuildKindTemplate(kind);
}

ControlCreator& GetCreatorCadCurve() {
  static KindCreator<CadCurve> creator("CadCurve");
  return creator;
}

}  // namespace caldrix

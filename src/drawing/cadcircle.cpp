/*
 * Describes the plan circle to the creation side: a template with three creation options, only the
 * centre one (35) passed as true, and one static creator that every call returns.
 */
#include "drawing/cadcircle.h"

#include "foundation/text/stringtable.h"
#include "objects/kindcreator.h"

namespace caldrix {

void CadCircle::BuildPropTemplate() {
  CadShapeKind kind;
  kind.typeId = TypeId;
  kind.typeName = "CadCircle";
  kind.titleText = 8335;
  kind.creationOptions = {
      CadShapeOption(35, true, 8332),
      CadShapeOption(36, false, 8333),
      CadShapeOption(37, false, 8334),
  };
  BuildKindTemplate(kind);
}

ControlCreator& GetCreatorCadCircle() {
  static KindCreator<CadCircle> creator("CadCircle");
  return creator;
}

}  // namespace caldrix

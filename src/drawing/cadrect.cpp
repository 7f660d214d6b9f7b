/*
 * Builds the rectangle's creation template, which has no creation options, and hands out a creator
 * made on the first call.
 */
#include "drawing/cadrect.h"

#include "foundation/text/stringtable.h"
#include "objects/kindcreator.h"

namespace caldrix {

void CadRect::BuildPropTemplate() {
  CadShapeKind kind;
  kind.typeId = TypeId;
  kind.typeName = "CadRect";
  kind.titleText = 6493;
  BuildKindTemplate(kind);
}

ControlCreator& GetCreatorCadRect() {
  static KindCreator<CadRect> creator("CadRect");
  return creator;
}

}  // namespace caldrix

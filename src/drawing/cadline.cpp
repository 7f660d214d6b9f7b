/*
 * Describes the line kind to BuildKindTemplate: no material, no transparency row, and "CadShape"
 * as the unit of its outline group.
 */
#include "drawing/cadline.h"

#include "foundation/text/stringtable.h"
#include "objects/kindcreator.h"

namespace caldrix {

void CadLine::BuildPropTemplate() {
  CadShapeKind kind;
  kind.typeId = TypeId;
  kind.typeName = "CadLine";
  kind.titleText = 6440;
  kind.material = false;
  kind.transparency = false;
  kind.noLineFlag = "0";
  kind.outlineGroupUnit = "CadShape";
  BuildKindTemplate(kind);
}

ControlCreator& GetCreatorCadLine() {
  static KindCreator<CadLine> creator("CadLine");
  return creator;
}

}  // namespace caldrix

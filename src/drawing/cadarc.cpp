/*
 * Describes the arc kind's property template and supplies its creator, which is built on the first
 * request and then shared.
 */
#include "drawing/cadarc.h"

#include "foundation/text/stringtable.h"
#include "objects/kindcreator.h"

namespace caldrix {

void CadArc::BuildPropTemplate() {
  CadShapeKind kind;
  kind.typeId = TypeId;
  kind.typeName = "CadArc";
  kind.titleText = 6458;
  // Ids 35 and 36 must match the arc tool's kCentreOption and kThreePointOption.
  kind.creationOptions = {
      CadShapeOption(35, true, 6487),
      CadShapeOption(36, false, 6490),
  };
  kind.material = false;
  kind.transparency = false;
  kind.noLineFlag = "0";
  BuildKindTemplate(kind);
}

ControlCreator& GetCreatorCadArc() {
  static KindCreator<CadArc> creator("CadArc");
  return creator;
}

}  // namespace caldrix

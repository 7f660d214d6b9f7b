#include "drawing/cadroundrect.h"

#include "foundation/text/stringtable.h"
#include "objects/kindcreator.h"

namespace caldrix {

void CadRoundRect::BuildPropTemplate() {
  CadShapeKind kind;
  kind.typeId = TypeId;
  kind.typeName = "CadRoundRect";
  kind.titleText = 6498;
  kind.creationOptions = {
      // The corner radius: 3 feet, 1 inch to 1000 yards, the slider to 50 feet.
      Prop::MakeFloat(35, 1, 36.0f, 0, 1.0f, 36000.0f, GetResString(6346), 1.0f, 600.0f),
  };
  BuildKindTemplate(kind);
}

ControlCreator& GetCreatorCadRoundRect() {
  static KindCreator<CadRoundRect> creator("CadRoundRect");
  return creator;
}

}  // namespace caldrix

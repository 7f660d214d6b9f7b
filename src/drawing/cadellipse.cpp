/*
 * Builds the ellipse's creation template with two drawing options, 35 on and 36 off at first; the
 * ellipse tool reads 36 to choose its way of drawing.
 */
#include "drawing/cadellipse.h"

#include "foundation/text/stringtable.h"
#include "objects/kindcreator.h"

namespace caldrix {

void CadEllipse::BuildPropTemplate() {
  CadShapeKind kind;
  kind.typeId = TypeId;
  kind.typeName = "CadEllipse";
  kind.titleText = 6465;
  kind.creationOptions = {
      CadShapeOption(35, true, 6583),
      CadShapeOption(36, false, 6594),
  };
  BuildKindTemplate(kind);
}

ControlCreator& GetCreatorCadEllipse() {
  static KindCreator<CadEllipse> creator("CadEllipse");
  return creator;
}

}  // namespace caldrix

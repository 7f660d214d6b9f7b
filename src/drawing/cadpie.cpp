/*
 * Builds the pie's creation template, with two tick options of which 35 starts ticked, and hands
 * out a creator made on the first call.
 */
#include "drawing/cadpie.h"

#include "foundation/text/stringtable.h"
#include "objects/kindcreator.h"

namespace caldrix {

void CadPie::BuildPropTemplate() {
  CadShapeKind kind;
  kind.typeId = TypeId;
  kind.typeName = "CadPie";
  kind.titleText = 6497;
  kind.creationOptions = {
      CadShapeOption(35, true, 6487),
      CadShapeOption(36, false, 6490),
  };
  BuildKindTemplate(kind);
}

ControlCreator& GetCreatorCadPie() {
  static KindCreator<CadPie> creator("CadPie");
  return creator;
}

}  // namespace caldrix

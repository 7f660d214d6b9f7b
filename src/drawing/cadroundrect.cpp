#include "drawing/cadroundrect.h"

#include "foundation/text/stringtable.h"
#include "objects/controlcreator.h"

namespace caldrix {

namespace {

class CreatorCadRoundRect : public ControlCreator {
 public:
  Control* Create(const ObjectRef& handle) override { return new CadRoundRect(handle); }
  int32_t GetTypeId() const override { return CadRoundRect::TypeId; }
  const char* GetTypeName() const override { return "CadRoundRect"; }
  void BuildPropTemplate() override { CadRoundRect::BuildPropTemplate(); }
};

}  // namespace

void CadRoundRect::BuildPropTemplate() {
  CadShapeKind kind;
  kind.typeId = TypeId;
  kind.typeName = "CadRoundRect";
  kind.titleText = 6498;
  kind.creationOptions = {
      // The corner radius: 3 feet, 1 inch to 1000 yards, the slider to 50 feet.
      Prop::MakeFloat(35, 1, 36.0f, 0, 1.0f, 36000.0f, GetResString(6346), 1.0f, 600.0f),
  };
  kind.material = true;
  kind.transparency = true;
  kind.transparencyDefault = 0.0f;
  kind.noLineFlag = "1";
  kind.curveType = false;
  BuildKindTemplate(kind);
}

ControlCreator& GetCreatorCadRoundRect() {
  static CreatorCadRoundRect creator;
  return creator;
}

}  // namespace caldrix

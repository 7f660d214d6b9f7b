#include "drawing/cadellipse.h"

#include "foundation/text/stringtable.h"
#include "objects/controlcreator.h"

namespace caldrix {

namespace {

class CreatorCadEllipse : public ControlCreator {
 public:
  Control* Create(const ObjectRef& handle) override { return new CadEllipse(handle); }
  int32_t GetTypeId() const override { return CadEllipse::TypeId; }
  const char* GetTypeName() const override { return "CadEllipse"; }
  void BuildPropTemplate() override { CadEllipse::BuildPropTemplate(); }
};

}  // namespace

void CadEllipse::BuildPropTemplate() {
  CadShapeKind kind;
  kind.typeId = TypeId;
  kind.typeName = "CadEllipse";
  kind.titleText = 6465;
  kind.creationOptions = {
      Prop(35, "1", Prop::kCheck, GetResString(6583), "", "0"),
      Prop(36, "0", Prop::kCheck, GetResString(6594), "", "0"),
  };
  kind.material = true;
  kind.transparency = true;
  kind.transparencyDefault = 0.0f;
  kind.noLineFlag = "1";
  kind.curveType = false;
  BuildKindTemplate(kind);
}

ControlCreator& GetCreatorCadEllipse() {
  static CreatorCadEllipse creator;
  return creator;
}

}  // namespace caldrix

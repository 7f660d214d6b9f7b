#include "drawing/cadpie.h"

#include "foundation/text/stringtable.h"
#include "objects/controlcreator.h"

namespace caldrix {

namespace {

class CreatorCadPie : public ControlCreator {
 public:
  Control* Create(const ObjectRef& handle) override { return new CadPie(handle); }
  int32_t GetTypeId() const override { return CadPie::TypeId; }
  const char* GetTypeName() const override { return "CadPie"; }
  void BuildPropTemplate() override { CadPie::BuildPropTemplate(); }
};

}  // namespace

void CadPie::BuildPropTemplate() {
  CadShapeKind kind;
  kind.typeId = TypeId;
  kind.typeName = "CadPie";
  kind.titleText = 6497;
  kind.creationOptions = {
      Prop(35, "1", Prop::kCheck, GetResString(6487), "", "0"),
      Prop(36, "0", Prop::kCheck, GetResString(6490), "", "0"),
  };
  kind.material = true;
  kind.transparency = true;
  kind.transparencyDefault = 0.0f;
  kind.noLineFlag = "1";
  kind.curveType = false;
  BuildKindTemplate(kind);
}

ControlCreator& GetCreatorCadPie() {
  static CreatorCadPie creator;
  return creator;
}

}  // namespace caldrix

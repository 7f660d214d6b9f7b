#include "drawing/cadcircle.h"

#include "foundation/text/stringtable.h"
#include "objects/controlcreator.h"

namespace caldrix {

namespace {

class CreatorCadCircle : public ControlCreator {
 public:
  Control* Create(const ObjectRef& handle) override { return new CadCircle(handle); }
  int32_t GetTypeId() const override { return CadCircle::TypeId; }
  const char* GetTypeName() const override { return "CadCircle"; }
  void BuildPropTemplate() override { CadCircle::BuildPropTemplate(); }
};

}  // namespace

void CadCircle::BuildPropTemplate() {
  CadShapeKind kind;
  kind.typeId = TypeId;
  kind.typeName = "CadCircle";
  kind.titleText = 8335;
  kind.creationOptions = {
      Prop(35, "1", Prop::kCheck, GetResString(8332), "", "0"),
      Prop(36, "0", Prop::kCheck, GetResString(8333), "", "0"),
      Prop(37, "0", Prop::kCheck, GetResString(8334), "", "0"),
  };
  kind.material = true;
  kind.transparency = true;
  kind.transparencyDefault = 0.0f;
  kind.noLineFlag = "1";
  kind.curveType = false;
  BuildKindTemplate(kind);
}

ControlCreator& GetCreatorCadCircle() {
  static CreatorCadCircle creator;
  return creator;
}

}  // namespace caldrix

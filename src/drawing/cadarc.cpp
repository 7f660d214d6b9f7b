#include "drawing/cadarc.h"

#include "foundation/text/stringtable.h"
#include "objects/controlcreator.h"

namespace caldrix {

namespace {

class CreatorCadArc : public ControlCreator {
 public:
  Control* Create(const ObjectRef& handle) override { return new CadArc(handle); }
  int32_t GetTypeId() const override { return CadArc::TypeId; }
  const char* GetTypeName() const override { return "CadArc"; }
  void BuildPropTemplate() override { CadArc::BuildPropTemplate(); }
};

}  // namespace

void CadArc::BuildPropTemplate() {
  CadShapeKind kind;
  kind.typeId = TypeId;
  kind.typeName = "CadArc";
  kind.titleText = 6458;
  kind.creationOptions = {
      Prop(35, "1", Prop::kCheck, GetResString(6487), "", "0"),
      Prop(36, "0", Prop::kCheck, GetResString(6490), "", "0"),
  };
  kind.material = false;
  kind.transparency = false;
  kind.transparencyDefault = 0.0f;
  kind.noLineFlag = "0";
  kind.curveType = false;
  BuildKindTemplate(kind);
}

ControlCreator& GetCreatorCadArc() {
  static CreatorCadArc creator;
  return creator;
}

}  // namespace caldrix

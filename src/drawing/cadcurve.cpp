#include "drawing/cadcurve.h"

#include "foundation/text/stringtable.h"
#include "objects/controlcreator.h"

namespace caldrix {

namespace {

class CreatorCadCurve : public ControlCreator {
 public:
  Control* Create(const ObjectRef& handle) override { return new CadCurve(handle); }
  int32_t GetTypeId() const override { return CadCurve::TypeId; }
  const char* GetTypeName() const override { return "CadCurve"; }
  void BuildPropTemplate() override { CadCurve::BuildPropTemplate(); }
};

}  // namespace

void CadCurve::BuildPropTemplate() {
  CadShapeKind kind;
  kind.typeId = TypeId;
  kind.typeName = "CadCurve";
  kind.titleText = 6447;
  kind.creationOptions = {};
  kind.material = false;
  kind.transparency = true;
  kind.transparencyDefault = 100.0f;
  kind.noLineFlag = "0";
  kind.curveType = true;
  BuildKindTemplate(kind);
}

ControlCreator& GetCreatorCadCurve() {
  static CreatorCadCurve creator;
  return creator;
}

}  // namespace caldrix

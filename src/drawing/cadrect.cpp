#include "drawing/cadrect.h"

#include "foundation/text/stringtable.h"
#include "objects/controlcreator.h"

namespace caldrix {

namespace {

class CreatorCadRect : public ControlCreator {
 public:
  Control* Create(const ObjectRef& handle) override { return new CadRect(handle); }
  int32_t GetTypeId() const override { return CadRect::TypeId; }
  const char* GetTypeName() const override { return "CadRect"; }
  void BuildPropTemplate() override { CadRect::BuildPropTemplate(); }
};

}  // namespace

void CadRect::BuildPropTemplate() {
  CadShapeKind kind;
  kind.typeId = TypeId;
  kind.typeName = "CadRect";
  kind.titleText = 6493;
  kind.creationOptions = {};
  kind.material = true;
  kind.transparency = true;
  kind.transparencyDefault = 0.0f;
  kind.noLineFlag = "1";
  kind.curveType = false;
  BuildKindTemplate(kind);
}

ControlCreator& GetCreatorCadRect() {
  static CreatorCadRect creator;
  return creator;
}

}  // namespace caldrix

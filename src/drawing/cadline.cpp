#include "drawing/cadline.h"

#include "foundation/text/stringtable.h"
#include "objects/controlcreator.h"

namespace caldrix {

namespace {

class CreatorCadLine : public ControlCreator {
 public:
  Control* Create(const ObjectRef& handle) override { return new CadLine(handle); }
  int32_t GetTypeId() const override { return CadLine::TypeId; }
  const char* GetTypeName() const override { return "CadLine"; }
  void BuildPropTemplate() override { CadLine::BuildPropTemplate(); }
};

}  // namespace

void CadLine::BuildPropTemplate() {
  CadShapeKind kind;
  kind.typeId = TypeId;
  kind.typeName = "CadLine";
  kind.titleText = 6440;
  kind.creationOptions = {};
  kind.material = false;
  kind.transparency = false;
  kind.transparencyDefault = 0.0f;
  kind.noLineFlag = "0";
  kind.curveType = false;
  kind.outlineGroupUnit = "CadShape";
  BuildKindTemplate(kind);
}

ControlCreator& GetCreatorCadLine() {
  static CreatorCadLine creator;
  return creator;
}

}  // namespace caldrix

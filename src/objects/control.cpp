/*
 * Gives the base control its type queries, which look up the type table, and its factory, which
 * creates nothing because the kind is abstract.
 */
#include "objects/control.h"

#include "objects/controlcreator.h"
#include "objects/typetable.h"

namespace caldrix {

namespace {

class CreatorControl : public ControlCreator {
 public:
  Control* Create(const ObjectRef&) override { return nullptr; }
  int32_t GetTypeId() const override { return kControlTypeId; }
  const char* GetTypeName() const override { return FindTypeInfo(kControlTypeId)->name; }
  void BuildPropTemplate() override {}
};

}  // namespace

ControlCreator& GetCreatorControl() {
  static CreatorControl creator;
  return creator;
}

int32_t Control::GetTypeId() const { return TypeId; }

const char* Control::GetTypeName() const {
  // GetTypeId is virtual, so a derived kind that overrides only the id also gets its own name here
  // and its own kind chain in IsKindOf.
  const TypeInfo* info = FindTypeInfo(GetTypeId());
  return info ? info->name : "";
}

bool Control::IsKindOf(int32_t typeId) const { return IsTypeKindOf(GetTypeId(), typeId); }

}  // namespace caldrix

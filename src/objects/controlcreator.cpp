#include "objects/controlcreator.h"

#include "foundation/log.h"
#include "objects/creatorregistry.h"
#include "objects/proptemplates.h"
#include "objects/typetable.h"

namespace caldrix {

TableCreator::TableCreator(int32_t typeId, const CreatorRegistry& registry)
    : typeId_(typeId), registry_(registry) {}

const char* TableCreator::GetTypeName() const {
  const TypeInfo* info = FindTypeInfo(typeId_);
  return info ? info->name : "";
}

Control* TableCreator::Create(const ObjectRef& /*handle*/) {
  const TypeInfo* info = FindTypeInfo(typeId_);
  if (info && info->creates)
    LogMessage("Cannot create '%s': that object kind is not available in this build", info->name);
  return nullptr;
}

void TableCreator::BuildPropTemplate() {
  const TypeInfo* info = FindTypeInfo(typeId_);
  if (!info) return;
  switch (info->templateRule) {
    case TemplateRule::kNone:
      return;
    case TemplateRule::kObjectOnly:
      BuildObjectPropTemplate();
      return;
    case TemplateRule::kOwn:
    case TemplateRule::kOnBase:
      break;
  }
  std::vector<Prop>& props = GetPropTemplate(typeId_);
  if (!props.empty()) return;
  // The title names the kind as the user knows it, not by its file name ("Fountain").
  props.push_back(MakeTemplateTitle(KindDisplayName(info->name)));
  if (info->templateRule == TemplateRule::kOnBase) {
    // The base is built first (it may register itself ahead of this kind).
    if (ControlCreator* base = registry_.FindById(info->templateBase)) {
      base->BuildPropTemplate();
    } else if (info->templateBase == kObjectTypeId) {
      BuildObjectPropTemplate();
    }
    AppendBaseTemplate(props, GetPropTemplate(info->templateBase));
  }
  if (info->defaultPropsRecord) RegisterPropTemplate(typeId_, &props);
}

}  // namespace caldrix

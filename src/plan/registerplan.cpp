/*
 * Connects the plan kinds to the program's registries, and attaches or detaches the formatted-text
 * row separately.
 */
#include "plan/registerplan.h"

#include <memory>

#include "objects/creatorregistry.h"
#include "panels/creationpages.h"
#include "plan/cadobject.h"
#include "plan/cadtext.h"
#include "plan/cadtextpage.h"
#include "plan/cadtexttool.h"
#include "plan/uirtext.h"
#include "view/tools/toolmgr.h"

namespace caldrix {

void RegisterPlan() { AttachRichTextRow(); }

void UnregisterPlan() { DetachRichTextRow(); }

// The creation page is keyed by the text's type id and the tool factory by the tool index, so both
// must match the values their classes use.
void RegisterPlanKinds(CreatorRegistry& registry) {
  registry.AttachFactory(CadObject::TypeId, &GetCreatorCadObject());
  registry.AttachFactory(CadText::TypeId, &GetCreatorCadText());
  AttachToolFactory(AddCadTextTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddCadTextTool>(index);
  });
  AttachCreationPage(CadText::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new CadTextPropDlg(props, typeId);
  });
}

}  // namespace caldrix

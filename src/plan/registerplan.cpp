#include "plan/registerplan.h"

#include "objects/creatorregistry.h"
#include "plan/cadtext.h"
#include "plan/uirtext.h"

namespace caldrix {

void RegisterPlan() { AttachRichTextRow(); }

void UnregisterPlan() { DetachRichTextRow(); }

void RegisterPlanKinds(CreatorRegistry& registry) {
  registry.AttachFactory(CadText::TypeId, &GetCreatorCadText());
}

}  // namespace caldrix

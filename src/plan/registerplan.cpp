#include "plan/registerplan.h"

#include "objects/creatorregistry.h"
#include "plan/cadobject.h"
#include "plan/cadtext.h"
#include "plan/uirtext.h"

namespace caldrix {

void RegisterPlan() { AttachRichTextRow(); }

void UnregisterPlan() { DetachRichTextRow(); }

void RegisterPlanKinds(CreatorRegistry& registry) {
  registry.AttachFactory(CadObject::TypeId, &GetCreatorCadObject());
  registry.AttachFactory(CadText::TypeId, &GetCreatorCadText());
}

}  // namespace caldrix

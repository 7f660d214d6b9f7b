#include "plan/registerplan.h"

#include "plan/uirtext.h"

namespace caldrix {

void RegisterPlan() { AttachRichTextRow(); }

void UnregisterPlan() { DetachRichTextRow(); }

}  // namespace caldrix

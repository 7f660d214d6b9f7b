/*
 * Binds the placing tool to the jumping jet kind and sets up the previewed jet from the kind's
 * template at the given point.
 */
#include "water/jumpingjettool.h"

#include "objects/proptemplates.h"
#include "water/jumpingjet.h"

namespace caldrix {

int32_t AddJumpingJetTool::GetObjectTypeId() { return JumpingJet::TypeId; }

std::vector<Prop>& AddJumpingJetTool::GetDefaultProps() { return KindTemplate<JumpingJet>(); }

void AddJumpingJetTool::ApplySettings(const Point3& point) {
  if (auto* jet = dynamic_cast<JumpingJet*>(preview())) jet->InitFromTemplate(point);
}

}  // namespace caldrix

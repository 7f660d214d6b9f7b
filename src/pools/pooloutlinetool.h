#pragma once

#include <vector>

#include "objects/proptemplates.h"
#include "view/tools/outlinetool.h"

namespace caldrix {

// The creation tool of a pool kind drawn point by point (pools, pool walls, pool water): the
// kind's template is the tool's settings, and the entered points become the new object
// through the kind's InitFromPoints (a wall's also takes whether the line was closed).
template <class Kind>
class AddPoolOutlineTool : public AddOutlineTool {
 public:
  AddPoolOutlineTool(int toolIndex, const OutlineToolKind& kind, int helpTopic)
      : AddOutlineTool(toolIndex, kind), helpTopic_(helpTopic) {}

  int GetHelpTopic() override { return helpTopic_; }
  std::vector<Prop>& GetDefaultProps() override {
    Kind::BuildPropTemplate();
    return GetPropTemplate(Kind::TypeId);
  }

 protected:
  bool FillFromPoints(Object& made, bool closed) override {
    auto* part = dynamic_cast<Kind*>(&made);
    if (!part) return false;
    if constexpr (requires {
                    part->InitFromPoints(points_, pointTypes_, closed, GetDefaultProps());
                  })
      part->InitFromPoints(points_, pointTypes_, closed, GetDefaultProps());
    else
      part->InitFromPoints(points_, pointTypes_, GetDefaultProps());
    return true;
  }

 private:
  int helpTopic_;
};

}  // namespace caldrix

#include "solids/texttool.h"

#include "objects/controlcreator.h"
#include "objects/proptemplates.h"
#include "solids/textobj.h"

namespace caldrix {

int32_t AddTextTool::GetObjectTypeId() { return Text::TypeId; }

std::vector<Prop>& AddTextTool::GetDefaultProps() {
  // Shared by every text tool of the session, so the page's settings carry over.
  static std::vector<Prop> defaults;
  if (defaults.empty()) {
    GetCreatorText().BuildPropTemplate();
    defaults = GetPropTemplate(Text::TypeId);
  }
  return defaults;
}

void AddTextTool::ApplySettings(const Point3& point) {
  auto* text = dynamic_cast<Text*>(preview());
  if (!text) return;
  const std::vector<Prop>& values = GetDefaultProps();
  const int row = FindPropIndex(values, Text::kTextRow);
  text->Setup(point, row < 0 ? std::string() : values[static_cast<size_t>(row)].value, values);
}

}  // namespace caldrix

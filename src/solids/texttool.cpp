#include "solids/texttool.h"

#include "objects/controlcreator.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "plan/rtextdlg.h"
#include "solids/textobj.h"

namespace caldrix {

AddTextTool::~AddTextTool() = default;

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
  auto* text = dynamic_cast<Text*>(preview_.get());
  if (!text) return;
  const std::vector<Prop>& values = GetDefaultProps();
  const int row = FindPropIndex(values, Text::kTextRow);
  text->Setup(point, row < 0 ? std::string() : values[static_cast<size_t>(row)].value, values);
}

void AddTextTool::Place(Object& made) {
  // The editor is modal: the view must not keep the mouse while it is open.
  EndCapture();
  if (!EditPlacedText(made, Text::kTextRow)) {
    if (ObjectTable* table = GetObjectTable()) table->QueueDelete(&made);
    Cancel();
    return;
  }
  Commit(&made, GetCommandId());
}

}  // namespace caldrix

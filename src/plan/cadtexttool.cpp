/*
 * Keeps a preview text matching the text kind's stored settings, then turns a click into either a
 * committed object or, when the editor is cancelled, nothing.
 */
#include "plan/cadtexttool.h"

#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "plan/cadtext.h"
#include "plan/rtextdlg.h"
#include "scene/scene.h"

namespace caldrix {

AddCadTextTool::~AddCadTextTool() = default;

int32_t AddCadTextTool::GetObjectTypeId() { return CadText::TypeId; }

std::vector<Prop>& AddCadTextTool::GetDefaultProps() { return KindTemplate<CadText>(); }

void AddCadTextTool::ApplySettings(const Point3& point) {
  if (auto* text = dynamic_cast<CadText*>(preview_.get())) {
    text->SetupFromValues(point, GetDefaultProps());
  }
}

void AddCadTextTool::Place(Object& placed) {
  auto* made = dynamic_cast<CadText*>(&placed);
  if (!made) return;
  // The editor is modal: the view must not keep the mouse while it is open.
  EndCapture();
  if (!EditPlacedText(*made, CadText::kTextProp)) {
    // Cancelling queues the placed text for deletion before leaving the tool, so Commit is not
    // reached and the object gets no render priority.
    if (ObjectTable* table = GetObjectTable()) table->QueueDelete(made);
    Cancel();
    return;
  }
  made->AssignRenderPriority();
  Commit(made, GetCommandId());
}

}  // namespace caldrix

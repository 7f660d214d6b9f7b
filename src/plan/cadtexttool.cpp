#include "plan/cadtexttool.h"

#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "plan/cadtext.h"
#include "plan/rtextdlg.h"
#include "scene/scene.h"

namespace caldrix {

AddCadTextTool::~AddCadTextTool() = default;

int32_t AddCadTextTool::GetObjectTypeId() { return CadText::TypeId; }

std::vector<Prop>& AddCadTextTool::GetDefaultProps() {
  CadText::BuildPropTemplate();
  return GetPropTemplate(CadText::TypeId);
}

void AddCadTextTool::UpdatePreview() {
  if (!armed()) return;
  // Plan text lies on the ground: nothing else is picked.
  preview_.FollowCursor(point_, snap_, 0, GetObjectTypeId(),
                        [this](const Point3& q) { ApplySettings(q); });
}

void AddCadTextTool::ApplySettings(const Point3& point) {
  if (auto* text = dynamic_cast<CadText*>(preview_.get())) {
    text->SetupFromValues(point, GetDefaultProps());
  }
}

void AddCadTextTool::RestoreSelection() {
  CreateTool::RestoreSelection();
  preview_.Discard();
}

bool AddCadTextTool::OnMouseMove(WindowPoint point) {
  if (!Tool::OnMouseMove(point)) UpdatePreview();
  return true;
}

bool AddCadTextTool::OnLButtonDown(WindowPoint point) {
  if (CreateTool::OnLButtonDown(point)) return true;
  UpdatePreview();
  auto* made = dynamic_cast<CadText*>(preview_.Release());
  if (!made) return true;
  // The editor is modal: the view must not keep the mouse while it is open.
  EndCapture();
  if (!EditPlacedText(*made, CadText::kTextProp)) {
    if (ObjectTable* table = GetObjectTable()) table->QueueDelete(made);
    Cancel();
    return true;
  }
  made->AssignRenderPriority();
  Commit(made, GetCommandId());
  return true;
}

}  // namespace caldrix

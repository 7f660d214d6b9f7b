#include "photo/phototexttool.h"

#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "persist/installation.h"
#include "photo/phototext.h"
#include "plan/rtextdlg.h"
#include "platform/dialogids.h"
#include "scene/scene.h"

namespace caldrix {

int32_t AddPhotoTextTool::GetObjectTypeId() { return PhotoText::TypeId; }

std::vector<Prop>& AddPhotoTextTool::GetDefaultProps() {
  PhotoText::BuildPropTemplate();
  return GetPropTemplate(PhotoText::TypeId);
}

void AddPhotoTextTool::ApplySettings(const Point3& point) {
  auto* text = dynamic_cast<PhotoText*>(preview());
  if (!text) return;
  text->SetupFromValues({point.x, 0.0f, point.z}, GetDefaultProps());
}

bool AddPhotoTextTool::EditText(std::string& text) {
  // Alignment may be chosen; an empty text is not accepted.
  RTextDlg dialog(text, true, false);
  if (dialog.DoModal() != platform::kIdOk) return false;
  text = dialog.text;
  return true;
}

bool AddPhotoTextTool::OnLButtonDown(WindowPoint point) {
  if (CreateTool::OnLButtonDown(point)) return true;
  UpdatePreview();
  auto* made = dynamic_cast<PhotoText*>(preview_);
  if (!made) return true;
  // The creation command, or the deferred deletion, owns it from here.
  preview_ = nullptr;
  Scene* s = scene();
  if (s) s->RemoveObject(made);
  made->EndChange();
  if (GetOptionInt("PromptText", 1) != 0) {
    // The editor is modal: the view must not keep the mouse while it is open.
    EndCapture();
    std::string edited = made->text.SaveToHex();
    if (!EditText(edited)) {
      if (ObjectTable* table = GetObjectTable()) table->QueueDelete(made);
      Cancel();
      return true;
    }
    made->SetProp(PhotoText::kTextProp, edited, nullptr);
  }
  if (s) made->AssignRenderPriority(s->Objects());
  Commit(made, GetCommandId());
  return true;
}

}  // namespace caldrix

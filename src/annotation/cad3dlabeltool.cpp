/*
 * Turns the points drawn for a label into a finished 3D label and then asks for its text.
 * SetUpLabel completes the list in the order the label expects, with the camera point last, and
 * passes it on with the template's values. AskText reads and writes the text through the label's
 * text row.
 */
#include "annotation/cad3dlabeltool.h"

#include "annotation/cad3dlabel.h"
#include "foundation/text/stringtable.h"
#include "objects/proptemplates.h"
#include "persist/installation.h"
#include "plan/rtextdlg.h"
#include "platform/dialogids.h"

namespace caldrix {

namespace {

constexpr uint32_t kDefaultLabelText = 10142;

}  // namespace

AddCad3DLabelTool::AddCad3DLabelTool(int toolIndex)
    : AddLabelTool(toolIndex,
                   {kCommandId, kCursorEntry, Cad3DLabel::TypeId, Cad3DLabel::kPointTypeProp}) {}

std::vector<Prop>& AddCad3DLabelTool::GetDefaultProps() { return KindTemplate<Cad3DLabel>(); }

void AddCad3DLabelTool::SetUpLabel(Object& label, const std::vector<Point3>& points,
                                   const std::vector<int32_t>& types) {
  auto* made = dynamic_cast<Cad3DLabel*>(&label);
  if (!made || points.empty()) return;
  std::vector<Point3> list = points;
  std::vector<int32_t> kinds = types;
  // Missing kinds become 0 and surplus ones are cut, so both lists stay equally long through the
  // additions below.
  kinds.resize(list.size(), 0);
  // The frame needs a leader point of its own: while only the tip is there, the frame sits
  // on it too.
  while (list.size() < 2) {
    list.push_back(list.back());
    kinds.push_back(kinds.back());
  }
  const Point3& tip = list.front();
  // A tip at (10, 0, 50) puts the camera point at (10, 0, 26).
  list.push_back({tip.x, tip.y, tip.z - kCameraOffset});
  kinds.push_back(0);
  made->SetupFromTool(list, kinds, GetDefaultProps());
}

bool AddCad3DLabelTool::AskText(Object& label) {
  if (GetOptionInt("PromptText", 1) == 0) return true;
  std::string text;
  label.GetProp(Cad3DLabel::kTextProp, text, nullptr);
  auto* made = dynamic_cast<Cad3DLabel*>(&label);
  // The default wording only prefills the dialog; it reaches the label when the dialog is
  // confirmed.
  if (made && made->text.empty()) text = GetResString(kDefaultLabelText);
  RTextDlg dialog(text, false, true);
  // Cancel keeps the label with its text.
  if (dialog.DoModal() == platform::kIdOk)
    label.SetProp(Cad3DLabel::kTextProp, dialog.text, nullptr);
  return true;
}

}  // namespace caldrix

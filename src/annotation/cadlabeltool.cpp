/*
 * Gives the leader label tool its command, cursor and point type row, fills a new label from the
 * kind's template rows and then lets the text editor replace its text.
 */
#include "annotation/cadlabeltool.h"

#include "annotation/cadlabel.h"
#include "objects/proptemplates.h"
#include "persist/installation.h"
#include "plan/rtextdlg.h"
#include "platform/dialogids.h"

namespace caldrix {

AddCadLabelTool::AddCadLabelTool(int toolIndex)
    : AddLabelTool(toolIndex,
                   {kCommandId, kCursorEntry, CadLabel::TypeId, CadLabel::kPointTypeProp}) {}

std::vector<Prop>& AddCadLabelTool::GetDefaultProps() { return KindTemplate<CadLabel>(); }

void AddCadLabelTool::SetUpLabel(Object& label, const std::vector<Point3>& points,
                                 const std::vector<int32_t>& types) {
  SetUpFromSettingsText<CadLabel>(label, points, types);
}

bool AddCadLabelTool::AskText(Object& label) {
  // Skipping the editor counts as success: the label keeps the text of the settings.
  if (GetOptionInt("PromptText", 1) == 0) return true;
  std::string text;
  label.GetProp(CadLabel::kTextProp, text, nullptr);
  RTextDlg dialog(text, true, true);
  // Leaving before SetProp keeps the label's text as it was.
  if (dialog.DoModal() != platform::kIdOk) return false;
  label.SetProp(CadLabel::kTextProp, dialog.text, nullptr);
  return true;
}

}  // namespace caldrix

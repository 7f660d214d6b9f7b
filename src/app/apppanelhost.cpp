/*
 * Answers the property controls by asking the scene, the global view's tool manager or a modal
 * dialog, and holds nothing but the scene reference.
 */
#include "app/apppanelhost.h"

#include "environment/customtimedlg.h"
#include "persist/settings.h"
#include "plan/linestyledlg.h"
#include "scene/scene.h"
#include "view/tools/toolmgr.h"
#include "view/view.h"

namespace caldrix {

bool AppPanelHost::IsPointEditing() const { return scene_.SubObjectMode(); }

bool AppPanelHost::IsInsertingPoints() const { return scene_.InsertPointsMode(); }

void AppPanelHost::SetInsertingPoints(bool on) { scene_.SetInsertPointsMode(on); }

int32_t AppPanelHost::CurrentToolIndex() const {
  View* view = View::Global();
  ToolMgr* tools = view ? FindToolMgr(view->host()) : nullptr;
  // A missing view, a missing manager and a negative index all lead to the default tool.
  return tools && tools->currentIndex() >= 0 ? tools->currentIndex() : ToolMgr::kDefaultTool;
}

bool AppPanelHost::EditLineStyle(platform::Wnd* /*parent*/, LineStyle& style, bool noLine) {
  return EditLineStyleModal(style, noLine);
}

std::optional<float> AppPanelHost::AskCustomTime(platform::Wnd* parent, float hours) {
  const Settings* settings = Settings::Global();
  // Without settings the dialog uses the 24-hour form.
  CustomTimeDlg dialog(hours, settings ? settings->Hour24 : true);
  // Closing with anything but OK gives nullopt, so a cancel differs from every hour.
  if (dialog.DoModal(parent) != platform::kIdOk) return std::nullopt;
  return dialog.GetHour();
}

}  // namespace caldrix

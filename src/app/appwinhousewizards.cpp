#include <memory>
#include <string>

#include "app/app.h"
#include "app/appwin.h"
#include "app/appwinids.h"
#include "app/programsession.h"
#include "buildings/housewizard.h"
#include "buildings/landscapewizard.h"
#include "objects/cmd.h"
#include "persist/waitcursor.h"
#include "scene/designfile.h"
#include "scene/scene.h"
#include "view/view.h"

namespace caldrix {

void AppWin::BuildHouseWizardHandlers() {
  handlers_[HouseWizard::kCommandId] = [this] { RunHouseWizard(); };
  availability_.Provide(HouseWizard::kCommandId);
  handlers_[LandscapeWizard::kCommandId] = [this] { RunLandscapeWizard(); };
  availability_.Provide(LandscapeWizard::kCommandId);
}

// The house wizard adds its style's objects in the middle of the lot as one paste, then shows
// them in the plan; a style that cannot be read adds nothing and keeps the wizard open.
void AppWin::RunHouseWizard() {
  if (!app_.session().IsRunning() || app_.session().scene().walkthrough) return;
  HouseWizard::Run([this](const std::string& path) {
    WaitCursor wait;
    float width = 0.0f;
    float depth = 0.0f;
    GetLotSize(width, depth);
    return ExecuteWizardPaste(MakeHouseWizardCmd(app_.session().scene(), path, width, depth));
  });
}

// The landscape wizard replaces the design and cannot be undone: the user may save first, and
// Cancel there (or a save that failed) starts nothing.
bool AppWin::RunLandscapeWizard() {
  if (!app_.session().IsRunning() || app_.session().scene().walkthrough) return false;
  DesignFile& design = app_.session().design();
  if (!design.QuerySaveChanges(LandscapeWizard::kSaveQuestionString)) return false;
  LandscapeWizardHost host;
  host.design = &design;
  host.centerOnTerrain = [this] {
    if (HasView()) view().CenterOnTerrain();
  };
  const bool built = LandscapeWizard::Run(host);
  if (built) GetCmdServices().NoteChange();
  UpdateUI();
  return built;
}

}  // namespace caldrix

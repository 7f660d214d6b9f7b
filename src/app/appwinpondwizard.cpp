#include <memory>
#include <string>

#include "app/app.h"
#include "app/appwin.h"
#include "app/appwinids.h"
#include "app/programsession.h"
#include "objects/cmd.h"
#include "persist/waitcursor.h"
#include "scene/scene.h"
#include "view/view.h"
#include "water/pondwizard.h"

namespace caldrix {

void AppWin::BuildPondWizardHandlers() {
  handlers_[PondWizard::kCommandId] = [this] { RunPondWizard(); };
  availability_.Provide(PondWizard::kCommandId);
}

// The pond wizard adds its style's arrangement in the middle of the lot as one paste, then
// shows it in the plan; a style that cannot be read adds nothing and keeps the wizard open.
void AppWin::RunPondWizard() {
  if (!app_.session().IsRunning() || app_.session().scene().walkthrough) return;
  PondWizard::Run([this](const std::string& path) {
    WaitCursor wait;
    float width = 0.0f;
    float depth = 0.0f;
    GetLotSize(width, depth);
    return ExecuteWizardPaste(MakePondWizardCmd(app_.session().scene(), path, width, depth));
  });
}

}  // namespace caldrix

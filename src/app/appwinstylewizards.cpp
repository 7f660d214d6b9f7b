#include <memory>
#include <string>

#include "app/app.h"
#include "app/appwin.h"
#include "app/appwinids.h"
#include "app/programsession.h"
#include "foundation/math/box3.h"
#include "objects/cmd.h"
#include "persist/waitcursor.h"
#include "scene/designfile.h"
#include "scene/scene.h"
#include "view/view.h"
#include "walls/accentwizard.h"

namespace caldrix {

using namespace detail::appwin;

void AppWin::BuildAccentWizardHandlers() {
  handlers_[AccentWizard::kCommandId] = [this] { RunAccentWizard(); };
  availability_.Provide(AccentWizard::kCommandId);
}

// The ground as it lies: a photograph's frame may size it apart from the drawing.
void AppWin::GetLotSize(float& width, float& depth) {
  ProgramSession& session = app_.session();
  GetDrawingSize(session.settings(), width, depth);
  if (Object* terrain = session.scene().TerrainObject()) {
    const Box3 ground = terrain->GetBox3();
    if (!ground.IsEmpty() && ground.maxX > ground.minX && ground.maxZ > ground.minZ) {
      width = ground.maxX + ground.minX;
      depth = ground.maxZ + ground.minZ;
    }
  }
}

bool AppWin::ExecuteWizardPaste(std::unique_ptr<Cmd> command) {
  if (!command) return false;
  app_.session().scene().SetSubObjectMode(false);
  SetToolFromCommand(kSelectMoveTool, 0);
  app_.ExecuteCommand(std::move(command));
  if (HasView()) view().CenterOnTerrain();
  UpdateUI();
  return true;
}

// The accent wizard adds its style's shapes and strips in the middle of the lot as one paste,
// then shows them in the plan; a style that cannot be read adds nothing, keeps the selection
// and keeps the wizard open.
void AppWin::RunAccentWizard() {
  if (!app_.session().IsRunning() || app_.session().scene().walkthrough) return;
  AccentWizard::Run([this](const std::string& path) {
    WaitCursor wait;
    float width = 0.0f;
    float depth = 0.0f;
    GetLotSize(width, depth);
    return ExecuteWizardPaste(MakeAccentWizardCmd(app_.session().scene(), path, width, depth));
  });
}

}  // namespace caldrix

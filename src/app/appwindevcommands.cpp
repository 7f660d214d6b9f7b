#include "app/appwin.h"

#include "app/app.h"
#include "app/commandtable.h"
#include "app/devtools/devcommands.h"
#include "app/devtools/librarysweep.h"
#include "foundation/math/box3.h"
#include "objects/cmd.h"
#include "objects/creatorregistry.h"
#include "scene/designfile.h"
#include "view/view.h"

namespace caldrix {

namespace {

constexpr int kCrashTestCommand = 1223;
constexpr int kRenderTexturePreviewsCommand = 1254;
constexpr int kRenderModelPreviewsCommand = 1253;

}  // namespace

void AppWin::BuildDeveloperHandlers() {
  const CreatorRegistry& registry = app_.session().objects().registry();
  for (const LibrarySweep& sweep : LibrarySweeps()) {
    // A sweep of a kind this build cannot make stays grayed.
    const int32_t type = TypeIdByName(sweep.typeName);
    if (type == 0 || !registry.HasAttachedFactory(type)) continue;
    const LibrarySweep* entry = &sweep;
    ProvideCommand(sweep.command, [this, entry] {
      DesignFile& design = app_.session().design();
      Box3 bounds;
      bool done = false;
      switch (entry->layout) {
        case SweepLayout::kWidthPacked:
          done = RunAccessorySweep(*entry, design, bounds);
          break;
        case SweepLayout::kSeasonRows:
          done = RunTreeSeedSweep(*entry, design, bounds);
          break;
        case SweepLayout::kGrid:
          done = RunLibrarySweep(*entry, design, bounds);
          break;
      }
      if (!done) return;
      // The objects went in without undo steps: the design is still changed.
      GetCmdServices().NoteChange();
      // The rows start at the origin, away from the middle of the lot: the view shows them.
      if (HasView() && !bounds.IsEmpty()) view().ZoomToBox(bounds);
      UpdateUI();
    });
  }
  ProvideCommand(kRenderTexturePreviewsCommand, [] { RenderAllTexturePreviews(); });
  ProvideCommand(kRenderModelPreviewsCommand, [] { RenderAllModelPreviews(); });
  ProvideCommand(kCrashTestCommand, [this] { RunCrashTest(app_.session().design()); });
}

}  // namespace caldrix

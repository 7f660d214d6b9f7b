/*
 * Installs the hook that renders a thumbnail again, looking the preview manager up at each call
 * and doing nothing without one.
 */
#include "app/previewloader.h"

#include <string>

#include "app/subsystemhooks.h"
#include "library/previewmgr.h"

namespace caldrix {

void AttachPreviews(SubsystemHooks& hooks) {
  hooks.renderPreview = [](const std::string& path, bool symbol) {
    if (PreviewMgr* previews = GetPreviewMgr())
      previews->RenderPreview(symbol ? PreviewKind::kSymbol : PreviewKind::kPicture, path);
  };
}

}  // namespace caldrix

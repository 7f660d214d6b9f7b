#include "library/previewfiles.h"
#include "library/previewmgr.h"

namespace caldrix {

namespace {

// Shown for a style whose library preview is missing.
constexpr char kDefaultStylePreview[] = "data\\default\\default_style_preview.dds";

}  // namespace

platform::Image MakeStylePreview(const PreviewRequest& request) {
  // Style previews are files of the library: an existing one is always loaded, never drawn.
  platform::Image stored = LoadPreviewImage(GetPreviewFilePath(request.item));
  if (!stored.IsEmpty()) return stored;
  return LoadPreviewImage(kDefaultStylePreview);
}

}  // namespace caldrix

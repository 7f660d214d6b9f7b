/*
 * Lets a sky-style thumbnail run its own chooser on a left press and report to the parent
 * afterwards, while the other mouse events keep the PreviewWindow behaviour.
 */
#include "library/skystyle.h"

#include "foundation/text/stringtable.h"
#include "panels/texturedialogs.h"
#include "persist/filekinds.h"
#include "platform/input.h"

namespace caldrix {

std::unique_ptr<SkyStyleThumbnail> SkyStyle::Make(platform::Dialog& page, int id) {
  auto window = std::make_unique<SkyStyle>();
  // On failure the half-made window is destroyed here and the page gets null.
  if (!window->CreateFromPlaceholder(page, id)) return nullptr;
  return window;
}

void SkyStyle::OnMouse(const platform::MouseEvent& event) {
  if (event.action != platform::MouseAction::kDown ||
      event.button != platform::MouseButton::kLeft) {
    PreviewWindow::OnMouse(event);
    return;
  }
  TextureDialogs* dialogs = GetTextureDialogs();
  if (!dialogs) return;
  const std::optional<std::string> chosen = dialogs->ChooseLibraryItem(
      this, {kFileKindPicture}, item(), kFolder, GetResString(kTitleId), 0);
  if (!chosen) return;
  SetItem(*chosen);
  // Sent even when SetItem ignored an unchanged path. Code 0 equals kClicked, but here it arrives
  // after the choice, with item() already updated.
  if (platform::Wnd* parent = Parent()) parent->SendCommand(id(), 0, this);
}

}  // namespace caldrix

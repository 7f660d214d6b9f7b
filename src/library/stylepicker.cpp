/*
 * Keeps a style path and an enabled state for a wizard page and mirrors them into a thumbnail
 * window once Create has made one. The page forwards its commands to OnCommand, which runs the
 * chooser.
 */
#include "library/stylepicker.h"

#include <optional>

#include "foundation/text/stringtable.h"
#include "panels/texturedialogs.h"
#include "persist/filekinds.h"
#include "platform/dialog.h"

namespace caldrix {

bool StylePicker::Create(platform::Dialog& page, int id) {
  id_ = id;
  window_ = std::make_unique<StyleWindow>();
  if (!window_->CreateFromPlaceholder(page, id)) return false;
  // Applies what SetItem and Enable stored before the window existed.
  window_->SetItem(item_);
  window_->Enable(enabled_);
  return true;
}

void StylePicker::SetItem(std::string_view path) {
  item_ = path;
  if (window_) window_->SetItem(item_);
}

void StylePicker::Enable(bool enable) {
  enabled_ = enable;
  if (window_) window_->Enable(enable);
}

bool StylePicker::OnCommand(const platform::CommandEvent& event) {
  if (!window_ || event.id != id_ || event.code != PreviewWindow::kClicked) return false;
  // A click on a disabled picker is still reported as handled, but opens nothing.
  if (enabled_) Choose(window_->Parent());
  return true;
}

void StylePicker::Choose(platform::Wnd* parent) {
  TextureDialogs* dialogs = GetTextureDialogs();
  if (!dialogs) return;
  const std::optional<std::string> chosen = dialogs->ChooseLibraryItem(
      parent, {kFileKindStyle}, item_, folder_, GetResString(titleString_), contextTypeId_);
  // Cancel returns no value, so the present style stays.
  if (chosen) SetItem(*chosen);
}

}  // namespace caldrix

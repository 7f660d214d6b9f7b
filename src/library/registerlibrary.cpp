/*
 * Installs the library browser as the program's chooser for textures and library items, and
 * removes it again. RegisterLibrary wraps the texture dialogs current at that moment in a
 * BrowserTextureDialogs, which sends item choices to BrowseLibrary and passes brightness and
 * gradient edits to the wrapped object. The wrapper's existence doubles as the registered flag, so
 * repeated calls to either function do nothing.
 */
#include "library/registerlibrary.h"

#include "library/artbrowser.h"
#include "library/skystyle.h"
#include "library/uiies.h"
#include "library/uimodel.h"
#include "library/uistyle.h"
#include "library/uisymbol.h"
#include "library/uitervalocam.h"
#include "panels/texturedialogs.h"
#include "persist/filekinds.h"
#include "platform/dialog.h"
#include "ui/uihost.h"

namespace caldrix {

namespace {

// The texture rows' chooser is the browser; brightness and gradients stay with the dialogs
// that were installed before.
class BrowserTextureDialogs final : public TextureDialogs {
 public:
  // `base` is not owned and may be null; it must outlive this object.
  explicit BrowserTextureDialogs(TextureDialogs* base) : base_(base) {}

  std::optional<std::string> ChoosePicture(platform::Wnd* parent, const std::string& current,
                                           const std::string& folders, const std::string& title,
                                           int32_t contextId) override {
    return BrowseLibrary(parent, {kFileKindPicture}, current, folders, title, contextId);
  }
  std::optional<std::string> ChooseLibraryItem(platform::Wnd* parent,
                                               const std::vector<int32_t>& kinds,
                                               const std::string& current,
                                               const std::string& folders, const std::string& title,
                                               int32_t contextId) override {
    return BrowseLibrary(parent, kinds, current, folders, title, contextId);
  }
  std::optional<std::string> EditBrightness(
      platform::Wnd* parent, const std::string& text,
      const std::function<void(const std::string&)>& live) override {
    // Without base dialogs the edit reports nothing, the same result as a cancelled one.
    return base_ ? base_->EditBrightness(parent, text, live) : std::nullopt;
  }
  std::optional<std::string> EditGradient(platform::Wnd* parent, const std::string& text) override {
    return base_ ? base_->EditGradient(parent, text) : std::nullopt;
  }
  TextureDialogs* base() const { return base_; }

 private:
  TextureDialogs* base_;
};

// Holds the one wrapper, null while the library is not registered. Returning a reference lets the
// callers below both fill and reset it.
std::unique_ptr<BrowserTextureDialogs>& InstalledDialogs() {
  static std::unique_ptr<BrowserTextureDialogs> dialogs;
  return dialogs;
}

}  // namespace

std::optional<std::string> BrowseLibrary(platform::Wnd* parent, const std::vector<int32_t>& kinds,
                                         const std::string& current, const std::string& folders,
                                         const std::string& title, int32_t contextId) {
  std::vector<std::string> list = ParseFolderList(folders);
  // A folder text that yields no folders ends the call before a browser is made, so the caller
  // sees the same result as for Cancel.
  if (list.empty()) return std::nullopt;
  if (!parent && GetUiHost()) parent = GetUiHost()->MainWindow();
  ArtBrowser browser(parent, kinds, current, std::move(list), title, contextId);
  // OK with no item selected also counts as no choice, so a returned path is never empty.
  if (browser.Run() != platform::kIdOk || browser.currentItem().empty()) return std::nullopt;
  return browser.currentItem();
}

void RegisterLibrary() {
  if (InstalledDialogs()) return;
  AttachModelChoosers();
  AttachLightProfileChooser();
  AttachSymbolChooser();
  AttachStyleChooser();
  AttachCameraViewControl();
  SetSkyStyleThumbnailMaker(&SkyStyle::Make);
  // The current dialogs are read before the wrapper replaces them. In the opposite order the
  // wrapper would become its own base and its edit calls would recurse without end.
  InstalledDialogs() = std::make_unique<BrowserTextureDialogs>(GetTextureDialogs());
  // SetTextureDialogs gets a plain pointer; ownership stays with InstalledDialogs().
  SetTextureDialogs(InstalledDialogs().get());
}

void UnregisterLibrary() {
  if (!InstalledDialogs()) return;
  DetachModelChoosers();
  DetachLightProfileChooser();
  DetachSymbolChooser();
  DetachStyleChooser();
  DetachCameraViewControl();
  SetSkyStyleThumbnailMaker(nullptr);
  // The former dialogs are put back only while the wrapper is still the current one, so a
  // replacement installed later is not overwritten.
  if (GetTextureDialogs() == InstalledDialogs().get())
    SetTextureDialogs(InstalledDialogs()->base());
  // Comes last, because base() is read from the wrapper above and the wrapper should no longer be
  // installed when it is destroyed.
  InstalledDialogs().reset();
}

}  // namespace caldrix

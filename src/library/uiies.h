#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "panels/textureoptionsbutton.h"
#include "panels/uicontrol.h"
#include "platform/wnd.h"

namespace caldrix {

class IesWindow;
class Static;

// The light-profile row of the light pages (kind 26): the caption, a thumbnail of the chosen
// light profile (an ".ies" file) or picture, and the texture options button in its
// light-profile mode. A click on the thumbnail opens the library browser on the row's folders
// (profiles and pictures), a right click the button's menu. The options button is shown only
// for a picture: a profile has no picture settings. The value is the library path the
// thumbnail shows. UI thread only.
class UIIes : public platform::Wnd, public UIControl, public TextureOptionsOwner {
 public:
  // The property kind this control serves.
  static constexpr int32_t kType = 26;
  static constexpr int kThumbnailId = 1;

  // `folders` comma-separated; `title` the browser's title; `contextId` keys the browser's
  // remembered state.
  UIIes(UIControl* owner, int32_t propId, const std::string& value, const std::string& caption,
        const std::string& folders, const std::string& title, int32_t contextId);
  ~UIIes() override;

  IesWindow& thumbnail() { return *thumbnail_; }
  TextureOptionsButton& options() { return *options_; }
  // The options button is on offer (a picture is shown).
  bool optionsShown() const { return optionsShown_; }

  // ---- UIControl -------------------------------------------------------------------------
  // The thumbnail shows `text`; with `notify` the shown path is reported, also when empty
  // (clearing the profile is a value).
  void SetText(const std::string& text, bool final, bool notify) override;
  std::string GetText() override;
  platform::Wnd* GetWnd() override { return this; }
  void Enable(bool enable) override;
  bool IsEnabled() override;
  UILayout CalcSize(int width) override;

  // ---- TextureOptionsOwner ---------------------------------------------------------------
  std::string GetTextureText(bool forCopy) override;
  // A chosen path; a creation tool's settings take no texture parameters (cut at '?').
  void SetTextureText(const std::string& text, bool final) override;

 protected:
  void OnSize(int width, int height) override;
  void OnPaint(platform::Canvas& canvas) override;
  void OnCommand(const platform::CommandEvent& event) override;

 private:
  // Shows the options button for a picture only.
  void UpdateOptions();

  std::unique_ptr<Static> caption_;
  std::unique_ptr<IesWindow> thumbnail_;
  std::unique_ptr<TextureOptionsButton> options_;
  bool optionsShown_ = true;
};

// Attaches UIIes to the property panel for kind 26; DetachLightProfileChooser undoes it.
void AttachLightProfileChooser();
void DetachLightProfileChooser();

}  // namespace caldrix

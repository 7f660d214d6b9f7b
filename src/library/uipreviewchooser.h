#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "panels/textureoptionsbutton.h"
#include "panels/wndcontrol.h"
#include "platform/wnd.h"

namespace caldrix {

class PreviewWindow;
class Static;

// A property row that chooses one library file by its thumbnail: the caption, the thumbnail
// of the chosen file or picture, and the texture options button in the row's mode. A click on
// the thumbnail opens the library browser on the row's folders, a right click the button's
// menu. The button is on offer only for a picture: the row's own kind of file has no picture
// settings. The value is the library path the thumbnail shows. The plan-symbol and
// light-profile rows are this row with their own thumbnail and settings. UI thread only.
class UIPreviewChooser : public WndControl, public TextureOptionsOwner {
 public:
  static constexpr int kThumbnailId = 1;

  // What sets one chooser row apart from another.
  struct Setup {
    int32_t kind = 0;             // the property kind the row serves
    const char* windowName = "";  // named in the fatal error when the row cannot be made
    int32_t optionsMode = 0;      // the texture options button's mode
    int32_t ownFileKind = 0;      // files of this kind hide the options button
    int chooseCommand = 0;        // the options button's command a click on the thumbnail runs
    bool chosenIsFinal = false;   // a path chosen through the button is always final
  };

  // `folders` comma-separated; `title` the browser's title; `contextId` keys the browser's
  // remembered state.
  UIPreviewChooser(const Setup& setup, std::unique_ptr<PreviewWindow> thumbnail, UIControl* owner,
                   int32_t propId, const std::string& value, const std::string& caption,
                   const std::string& folders, const std::string& title, int32_t contextId);
  ~UIPreviewChooser() override;

  TextureOptionsButton& options() { return *options_; }
  // The options button is on offer (a picture is shown).
  bool optionsShown() const { return optionsShown_; }

  // ---- UIControl -------------------------------------------------------------------------
  // The thumbnail shows `text`; with `notify` the shown path is reported, also when empty
  // (clearing the choice is a value).
  void SetText(const std::string& text, bool final, bool notify) override;
  std::string GetText() override;
  void Enable(bool enable) override;
  bool IsEnabled() override;
  UILayout CalcSize(int width) override;

  // ---- TextureOptionsOwner ---------------------------------------------------------------
  std::string GetTextureText(bool forCopy) override;
  // A chosen path; a creation tool's settings take no parameters (cut at '?').
  void SetTextureText(const std::string& text, bool final) override;

 protected:
  PreviewWindow& previewWindow() { return *thumbnail_; }

  void OnSize(int width, int height) override;
  void OnPaint(platform::Canvas& canvas) override;
  void OnCommand(const platform::CommandEvent& event) override;

 private:
  // Shows the options button for a picture only; left alone while the row is disabled.
  void UpdateOptions();

  Setup setup_;
  std::unique_ptr<Static> caption_;
  std::unique_ptr<PreviewWindow> thumbnail_;
  std::unique_ptr<TextureOptionsButton> options_;
  bool optionsShown_ = true;
};

}  // namespace caldrix

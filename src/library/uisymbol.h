#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "panels/textureoptionsbutton.h"
#include "panels/uicontrol.h"
#include "platform/wnd.h"

namespace caldrix {

class Static;
class SymbolWindow;

// The plan-symbol row (kind 25): the caption, a thumbnail of the chosen plan symbol (a ".sym"
// file) or picture, and the texture options button in its symbol mode. A click on the
// thumbnail opens the library browser on the row's folders (symbols and pictures), a right
// click the button's menu. The button is on offer only for a picture: a plan symbol has no
// picture settings. The value is the library path the thumbnail shows. UI thread only.
class UISymbol : public platform::Wnd, public UIControl, public TextureOptionsOwner {
 public:
  // The property kind this control serves.
  static constexpr int32_t kType = 25;
  static constexpr int kThumbnailId = 1;

  // `folders` comma-separated; `title` the browser's title; `contextId` keys the browser's
  // remembered state.
  UISymbol(UIControl* owner, int32_t propId, const std::string& value, const std::string& caption,
           const std::string& folders, const std::string& title, int32_t contextId);
  ~UISymbol() override;

  SymbolWindow& thumbnail() { return *thumbnail_; }
  TextureOptionsButton& options() { return *options_; }
  // The options button is on offer (a picture is shown).
  bool optionsShown() const { return optionsShown_; }

  // ---- UIControl -------------------------------------------------------------------------
  // The thumbnail shows `text`; with `notify` the shown path is reported.
  void SetText(const std::string& text, bool final, bool notify) override;
  std::string GetText() override;
  platform::Wnd* GetWnd() override { return this; }
  void Enable(bool enable) override;
  bool IsEnabled() override;
  UILayout CalcSize(int width) override;

  // ---- TextureOptionsOwner ---------------------------------------------------------------
  std::string GetTextureText(bool forCopy) override;
  // A chosen path, always final; a creation tool's settings take no parameters (cut at '?').
  void SetTextureText(const std::string& text, bool final) override;

 protected:
  void OnSize(int width, int height) override;
  void OnPaint(platform::Canvas& canvas) override;
  void OnCommand(const platform::CommandEvent& event) override;

 private:
  // Shows the options button for a picture only; left alone while the row is disabled.
  void UpdateOptions();

  std::unique_ptr<Static> caption_;
  std::unique_ptr<SymbolWindow> thumbnail_;
  std::unique_ptr<TextureOptionsButton> options_;
  bool optionsShown_ = true;
};

// Attaches UISymbol to the property panel for kind 25; DetachSymbolChooser undoes it.
void AttachSymbolChooser();
void DetachSymbolChooser();

}  // namespace caldrix

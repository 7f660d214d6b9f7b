#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "panels/textureoptionsbutton.h"
#include "panels/wndcontrol.h"
#include "platform/wnd.h"

namespace caldrix {

class Static;
class TextureWindow;

// A texture row (kind 5): a caption, a square thumbnail of the current texture and the
// texture options button, whose menu and dialogs choose a library picture, a solid colour or
// a gradient, adjust the picture and copy or paste it. The value is a texture text: a path,
// optionally followed by a material's parameters after '?' (the thumbnail shows the path).
// A click on the thumbnail opens the chooser that fits the texture, a right click the menu.
class UITexture : public WndControl, public TextureOptionsOwner {
 public:
  static constexpr int kThumbnailId = 1;

  // caption = the row's limits text, folders = its unit text, title = its extra text,
  // context id and mode its two integers.
  UITexture(UIControl* owner, int32_t propId, const std::string& value, const std::string& caption,
            const std::string& folders, const std::string& title, int32_t contextId, int32_t mode);
  ~UITexture() override;

  // The row's layout, which other picture rows share: the thumbnail's side and the options
  // button's width when made, the row's size, and the children's places in the row. A zero
  // width or height leaves the children where they are.
  static int ThumbnailSide() { return UnitsX(15); }
  static int OptionsWidth() { return UnitsX(18, 4); }
  static UILayout RowSize(const platform::Wnd& thumbnail, int width);
  static void LayoutRow(platform::Wnd& caption, platform::Wnd& thumbnail, platform::Wnd& options,
                        int width, int height);

  TextureWindow& thumbnail() { return *thumbnail_; }
  TextureOptionsButton& options() { return *options_; }

  // ---- UIControl -------------------------------------------------------------------------
  // The thumbnail shows the text's path; with `notify` the path followed by the text's own
  // parameters (from its first '?') is reported.
  void SetText(const std::string& text, bool final, bool notify) override;
  // The path the thumbnail shows.
  std::string GetText() override;
  void Enable(bool enable) override;
  bool IsEnabled() override;
  UILayout CalcSize(int width) override;

  // ---- TextureOptionsOwner ---------------------------------------------------------------
  // For a copy with one object shown, the object's own copy text (a material slot answers
  // with its mapping); otherwise the path.
  std::string GetTextureText(bool forCopy) override;
  // A creation tool's settings take no parameters: the text is cut at its first '?'.
  void SetTextureText(const std::string& text, bool final) override;

 protected:
  void OnSize(int width, int height) override;
  void OnPaint(platform::Canvas& canvas) override;
  void OnCommand(const platform::CommandEvent& event) override;

 private:
  std::unique_ptr<Static> caption_;
  std::unique_ptr<TextureWindow> thumbnail_;
  std::unique_ptr<TextureOptionsButton> options_;
};

}  // namespace caldrix

#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "panels/wndcontrol.h"
#include "platform/wnd.h"

namespace caldrix {

class Static;
class StyleWindow;

// The style row (kind 8): the caption and a thumbnail of the chosen style file (".sty"). A
// click on the thumbnail opens the library browser on the row's folders, listing styles; the
// chosen path becomes the value as one final report, a cancelled browser changes nothing.
// UI thread only.
class UIStyle : public WndControl {
 public:
  // The property kind this control serves.
  static constexpr int32_t kType = 8;
  static constexpr int kThumbnailId = 1;

  // `folders` comma-separated; `title` the browser's title; `contextId` keys the browser's
  // remembered state.
  UIStyle(UIControl* owner, int32_t propId, const std::string& value, const std::string& caption,
          std::string folders, std::string title, int32_t contextId);
  ~UIStyle() override;

  // Opens the browser; true when the user chose a style.
  bool OnBrowse();
  StyleWindow& thumbnail() { return *thumbnail_; }

  // ---- UIControl -------------------------------------------------------------------------
  // The thumbnail shows `text`; with `notify` the shown path is reported, also when unchanged.
  void SetText(const std::string& text, bool final, bool notify) override;
  std::string GetText() override;
  void Enable(bool enable) override;
  bool IsEnabled() override;
  UILayout CalcSize(int width) override;

 protected:
  void OnSize(int width, int height) override;
  void OnPaint(platform::Canvas& canvas) override;
  void OnCommand(const platform::CommandEvent& event) override;

 private:
  std::unique_ptr<Static> caption_;
  std::unique_ptr<StyleWindow> thumbnail_;
  std::string folders_;
  std::string title_;
  int32_t contextId_;
};

// Attaches UIStyle to the property panel for kind 8; DetachStyleChooser undoes it.
void AttachStyleChooser();
void DetachStyleChooser();

}  // namespace caldrix

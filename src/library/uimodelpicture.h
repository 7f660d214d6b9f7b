#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "panels/textureoptionsbutton.h"
#include "panels/wndcontrol.h"
#include "platform/wnd.h"

namespace caldrix {

class UIModel;
class UITexture;

// The property panel's model-or-picture row (kind 7; a plant's model row, which may name a
// picture plant): a model chooser and a picture chooser in one row, of which only the one that
// fits the value shows. A value that is a picture shows the picture chooser; anything else
// (an empty value too) the model chooser. Both choosers offer 3D models, tree seeds and
// pictures; a choice made in either switches to the fitting one, which shows it, before the
// value goes on to the page. UI thread only.
class UIModelPicture : public WndControl {
 public:
  static constexpr int32_t kType = 7;
  // The picture chooser's options mode: its browser also offers the 3D plants.
  static constexpr int32_t kPictureMode = TextureOptionsButton::kModelOrPictureMode;

  // `folders` comma-separated; `contextId` keys the browser's remembered state;
  // `editMaterialsId` (0: none) is the id the page hears from the model menu's
  // "Editovat materiály...".
  UIModelPicture(UIControl* owner, int32_t propId, const std::string& value,
                 const std::string& caption, const std::string& folders, const std::string& title,
                 int32_t contextId, int32_t editMaterialsId);
  ~UIModelPicture() override;

  UIModel& model() { return *model_; }
  UITexture& picture() { return *picture_; }
  // The chooser shown.
  UIControl* current() const { return current_; }

  // ---- UIControl -------------------------------------------------------------------------
  // Shows the chooser that fits `text` and gives it the text.
  void SetText(const std::string& text, bool final, bool notify) override;
  std::string GetText() override;
  // A choice in either chooser: the fitting one shows, then the value goes on to the page.
  void ReportValue(int32_t id, const std::string& text, bool final) override;
  // The choosers' windows go into this row's window.
  platform::Wnd* GetParentWnd() override { return this; }
  void Enable(bool enable) override;
  bool IsEnabled() override;
  UILayout CalcSize(int width) override;

 protected:
  void OnSize(int width, int height) override;

 private:
  void SelectChild(const std::string& text);

  std::unique_ptr<UITexture> picture_;
  std::unique_ptr<UIModel> model_;
  UIControl* current_ = nullptr;
};

}  // namespace caldrix

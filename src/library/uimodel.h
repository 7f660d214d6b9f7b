#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "panels/uicontrol.h"
#include "platform/wnd.h"

namespace caldrix {

class ModelWindow;
class Static;
struct Prop;

// The property panel's model chooser (kind 6, and kind 7 for plants, whose rows name a
// model or tree seed): the caption and the chosen item's thumbnail; a click on the thumbnail
// opens the library browser on the row's folders, and the chosen path becomes the row's
// value as one final report. UI thread only.
class UIModel : public platform::Wnd, public UIControl {
 public:
  static constexpr int kThumbnailId = 101;

  // `folders` comma-separated; `contextId` keys the browser's remembered state.
  UIModel(UIControl* owner, int32_t propId, int32_t propType, const std::string& value,
          const std::string& caption, std::string folders, std::string title, int32_t contextId);
  ~UIModel() override;

  // Opens the browser; true when the user chose an item.
  bool OnBrowse();
  // The file kinds the browser lists: models, and tree seeds for plants.
  const std::vector<int32_t>& kinds() const { return kinds_; }
  ModelWindow* thumbnail() const { return thumbnail_.get(); }

  // ---- UIControl -------------------------------------------------------------------------
  platform::Wnd* GetWnd() override { return this; }
  std::string GetText() override;
  void SetText(const std::string& text, bool final, bool notify) override;
  void Enable(bool enable) override;
  bool IsEnabled() override;
  UILayout CalcSize(int width) override;

 protected:
  void OnSize(int width, int height) override;
  void OnPaint(platform::Canvas& canvas) override;
  void OnCommand(const platform::CommandEvent& event) override;

 private:
  std::unique_ptr<Static> caption_;
  std::unique_ptr<ModelWindow> thumbnail_;
  std::string folders_;
  std::string title_;
  int32_t contextId_;
  std::vector<int32_t> kinds_;
};

// Attaches UIModel to the property panel for kinds 6 and 7; DetachModelChoosers undoes it.
void AttachModelChoosers();
void DetachModelChoosers();

}  // namespace caldrix

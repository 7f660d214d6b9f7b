#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "library/previewwindow.h"

namespace caldrix {

namespace platform {
class Dialog;
}

// A wizard page's style thumbnail over a placeholder: it shows the style file it holds, and
// a left click opens the library browser on its folder, whose OK makes the chosen file its
// style (Cancel keeps the one shown). An empty style shows nothing. UI thread only.
class StylePicker {
 public:
  StylePicker(std::string_view folder, uint32_t titleString, int32_t contextTypeId)
      : folder_(folder), titleString_(titleString), contextTypeId_(contextTypeId) {}
  virtual ~StylePicker() = default;

  // Makes the thumbnail over the page's placeholder `id` (hidden and disabled), square and
  // centred in it.
  bool Create(platform::Dialog& page, int id);
  void SetItem(std::string_view path);
  const std::string& item() const { return item_; }
  void Enable(bool enable);
  bool IsEnabled() const { return enabled_; }
  // Whether `event` is the thumbnail's click; then the browser has been run.
  bool OnCommand(const platform::CommandEvent& event);
  // Opens the library browser over `parent`.
  void Choose(platform::Wnd* parent);
  StyleWindow* window() const { return window_.get(); }

 private:
  std::string folder_;
  uint32_t titleString_;
  int32_t contextTypeId_;
  std::unique_ptr<StyleWindow> window_;
  std::string item_;
  int id_ = 0;
  bool enabled_ = true;
};

}  // namespace caldrix

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/font.h"
#include "platform/geometry.h"
#include "platform/image.h"
#include "platform/wnd.h"

namespace caldrix {

class ArtBrowser;
class PreviewBitmap;
namespace platform {
class ScrollBar;
}

// The pane under the library browser's grid that describes the current item: a heading, the
// item's name, its preview, a manufacturer's logo and a table of facts from the library's
// descriptions (botanical name, categories, zones, mature age and height, further columns).
// One fact may be a web link, opened by the desktop's browser. UI thread only.
class ArtInfo : public platform::Wnd {
 public:
  explicit ArtInfo(ArtBrowser& browser);
  ~ArtInfo() override;

  // Shows `path` (a data path; empty: nothing chosen).
  void SetItem(const std::string& path);
  // Makes row `row` the link (-1 clears it).
  void SetLink(int row);
  // Opens the link, unless it was opened less than 500 ms ago; false when nothing opened.
  bool OpenLink();

  const std::string& heading() const { return heading_; }
  const std::string& title() const { return title_; }
  const std::vector<std::string>& labels() const { return labels_; }
  const std::vector<std::string>& values() const { return values_; }
  const std::string& linkUrl() const { return linkUrl_; }
  int linkRow() const { return linkRow_; }
  bool hasPreview() const { return preview_ != nullptr; }
  bool hasLogo() const { return !logo_.IsEmpty(); }

 protected:
  void OnPaint(platform::Canvas& canvas) override;
  void OnSize(int width, int height) override;
  void OnMouse(const platform::MouseEvent& event) override;
  bool OnWheel(const platform::WheelEvent& event) override;
  void OnScroll(const platform::ScrollEvent& event) override;
  bool OnSetCursor() override;

 private:
  void Measure();
  void UpdateScrollBar();
  int PreviewSide() const;
  bool OverLink(platform::Point point) const;

  ArtBrowser& browser_;
  platform::Font titleFont_;
  platform::Font headingFont_;
  platform::Font rowFont_;
  platform::Font linkFont_;
  std::string heading_;
  std::string title_;
  std::vector<std::string> labels_;
  std::vector<std::string> values_;
  platform::Image logo_;
  platform::Rect logoArea_;
  platform::Rect linkArea_;
  std::string linkUrl_;
  int linkRow_ = -1;
  int labelWidth_ = 0;
  int contentHeight_ = 0;
  int scrollPos_ = 0;
  bool hover_ = false;
  int64_t lastOpened_ = 0;
  std::unique_ptr<PreviewBitmap> preview_;
  std::unique_ptr<platform::ScrollBar> scrollBar_;
};

// The address a link row's value opens: the part after the first "," (the whole value
// without one), with every "<code>" replaced by the value of the first row whose label
// begins with the code (without regard to case); an unknown code is logged and dropped.
std::string ResolveLinkCodes(const std::string& value, const std::vector<std::string>& labels,
                             const std::vector<std::string>& values, std::string* shown);

}  // namespace caldrix

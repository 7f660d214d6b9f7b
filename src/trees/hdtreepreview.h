#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/font.h"
#include "platform/image.h"
#include "platform/wnd.h"
#include "ui/basedialog.h"

namespace caldrix {

class HDTreePreview;
class Slider;

// The picture area of the growth preview: the picture of the dialog's current year, square
// and centred on a grey background, with the dialog's caption over its top left corner.
class HDTreePreviewWin : public platform::Wnd {
 public:
  explicit HDTreePreviewWin(HDTreePreview& dialog);

 protected:
  void OnPaint(platform::Canvas& canvas) override;

 private:
  HDTreePreview& dialog_;
  platform::Font font_;
};

// "Preview Growth": one picture per year of a designed plant, chosen with a slider; the year
// shows beside it. The pictures belong to the caller and must outlive the dialog. Modal over
// the main frame (DoModal). UI thread only.
class HDTreePreview : public BaseDialog {
 public:
  static constexpr int kTemplateId = 9443;
  static constexpr int kPictureId = 9444;
  static constexpr int kYearLabelId = 9445;
  static constexpr int kSliderId = 9446;
  // The shown year with its word in the plural the number asks for ("%d {rok|roky|let}").
  static constexpr uint32_t kYearsText = 9568;
  static constexpr int kHelpId = 9;
  static constexpr int kHelpTopic = 0;

  // `years` holds the picture of year `firstYear` first; an empty picture leaves its year
  // blank.
  HDTreePreview(std::string title, const std::vector<platform::Image>& years, std::string caption,
                int32_t firstYear);
  ~HDTreePreview() override;

  // The shown year's index, 0 .. number of years - 1.
  int32_t position = 0;

  const std::vector<platform::Image>& years() const { return years_; }
  const std::string& caption() const { return caption_; }
  int32_t firstYear() const { return firstYear_; }
  Slider* slider() const { return slider_.get(); }
  HDTreePreviewWin* picture() const { return picture_.get(); }

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(bool save) override;
  void OnCommand(const platform::CommandEvent& event) override;
  void OnScroll(const platform::ScrollEvent& event) override;
  bool OnHelp() override;

 private:
  std::string title_;
  const std::vector<platform::Image>& years_;
  std::string caption_;
  int32_t firstYear_ = 0;
  std::unique_ptr<Slider> slider_;
  std::unique_ptr<HDTreePreviewWin> picture_;
};

}  // namespace caldrix

#pragma once

#include <string>

#include "ui/basedialog.h"

namespace caldrix {

// A width and height in inches.
struct SizeInches {
  float width = 0;
  float height = 0;
};

// Asks for the size of the drawing area ("virtual piece of paper") of the page set-up: a
// width and height of 4 to 200 inches in the user's small units with 3 decimals.
class CustomDrawingSizeDlg : public BaseDialog {
 public:
  static constexpr int kTemplateId = 4363;
  static constexpr int kWidthId = 3330;
  static constexpr int kHeightId = 3138;
  static constexpr int kHelpId = 9;
  static constexpr int kHelpTopic = 224;

  explicit CustomDrawingSizeDlg(SizeInches size);

  // The two texts read as lengths; the page set-up reads both size dialogs through it.
  static SizeInches ParseSize(const std::string& first, const std::string& second);
  SizeInches ParseSize() const { return ParseSize(widthText, heightText); }

  std::string widthText;
  std::string heightText;

 protected:
  void DoDataExchange(bool save) override;
  void OnCommand(const platform::CommandEvent& event) override;
};

// The page set-up's entry: the dialog over the current size; true after OK with `size` set.
bool AskCustomDrawingSize(SizeInches& size);

}  // namespace caldrix

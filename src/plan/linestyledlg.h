#pragma once

#include <array>
#include <memory>
#include <string>

#include "foundation/polylines/linestyle.h"
#include "ui/basedialog.h"

namespace caldrix {

class BitmapComboBox;
class ColorWindow;

// The modal editor of one line style: pattern, width, corners, offset and colour, with Copy
// and Paste of a whole style between objects. Fields that differ among the selected objects
// come in marked (style, width, corner and offset -1, colour 0): they show no choice and go
// back out unchanged unless the user sets them. After OK `style` holds the result; Cancel
// leaves it as it came. UI thread only.
class LineStyleDlg : public BaseDialog {
 public:
  static constexpr int kTemplateId = 4404;
  static constexpr int kStyleId = 3415;
  static constexpr int kWidthId = 3330;
  static constexpr int kCornerId = 3101;
  static constexpr int kOffsetId = 3424;
  static constexpr int kColorId = 3094;
  static constexpr int kHelpId = 9;
  static constexpr int kCopyId = 7247;
  static constexpr int kPasteId = 7248;
  static constexpr int kHelpTopic = 209;
  static constexpr uint32_t kCustomWidthText = 6682;
  static constexpr uint32_t kCornerTexts = 6684;
  static constexpr uint32_t kNoLineText = 41031;  // the first style where no line is allowed
  static constexpr uint32_t kOffsetTexts = 10708;

  // The preset widths (inches) in the imperial and the metric column.
  static constexpr int kPresetCount = 7;
  static const std::array<float, kPresetCount> kImperialWidths;
  static const std::array<float, kPresetCount> kMetricWidths;

  // `noLine` also offers style 0, "No Line".
  LineStyleDlg(const LineStyle& style, bool noLine);
  ~LineStyleDlg() override;

  LineStyle style;
  bool noLine;

  BitmapComboBox& styleList() { return *styleList_; }
  BitmapComboBox& widthList() { return *widthList_; }
  ColorWindow& swatch() { return *swatch_; }

  // The width of preset `index` in the column of the unit setting.
  static float PresetWidth(int index);
  // The clipboard format a copied style travels in.
  static std::string ClipboardFormat();

  // Applies a copied style (its text form) as Paste does; false when the text is not one.
  bool PasteText(const std::string& text);

 protected:
  bool OnInitDialog() override;
  void OnCommand(const platform::CommandEvent& event) override;
  bool OnHelp() override;

 private:
  void FillStyleList();
  void FillWidthList();
  void SelectWidth();
  void SelectAll();
  void RefreshEnabled();
  void OnWidthChosen();
  void OnSwatch();
  void Copy();

  std::unique_ptr<BitmapComboBox> styleList_;
  std::unique_ptr<BitmapComboBox> widthList_;
  std::unique_ptr<ColorWindow> swatch_;
};

// Runs LineStyleDlg over the main window on `style`; true on OK with the result in `style`.
bool EditLineStyleModal(LineStyle& style, bool noLine);

}  // namespace caldrix

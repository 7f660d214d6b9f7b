#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/geometry.h"
#include "ui/basedialog.h"

namespace caldrix {

namespace platform {
class RichEdit;
}
class Object;
class ColorWindow;
class FontComboBox;
class Toggle;

// The modal editor of a formatted text: the text in a rich edit box and, under it, the face,
// bold, italic, underline, strike-out and colour of the selection and the alignment of the
// whole text. It opens on a hex form or a plain text (black, in the fallback face) and after
// OK `text` holds the hex form of the edited text; Cancel leaves `text` as it came. Sizes
// are shown large for editing and are not part of the text. UI thread only.
class RTextDlg : public BaseDialog {
 public:
  static constexpr int kTemplateId = 10147;
  static constexpr int kEditId = 3065;
  static constexpr int kFontId = 4446;
  static constexpr int kBoldId = 4;
  static constexpr int kItalicId = 5;
  static constexpr int kUnderlineId = 10140;
  static constexpr int kStrikeOutId = 10139;
  static constexpr int kColorId = 3094;
  static constexpr int kLeftId = 6;
  static constexpr int kCentreId = 9760;
  static constexpr int kRightId = 10141;
  // The commands of the edit menu.
  static constexpr int kUndoCommand = 57643;
  static constexpr int kCopyCommand = 57634;
  static constexpr int kCutCommand = 57635;
  static constexpr int kPasteCommand = 57637;
  static constexpr int kSelectAllCommand = 57642;
  // The size the text is shown at, in points.
  static constexpr double kDisplayPoints = 18.0;

  // `allowAlignment` false hides the alignment toggles and keeps the text left-aligned;
  // `allowEmpty` false keeps OK from accepting an empty text.
  RTextDlg(std::string text, bool allowAlignment, bool allowEmpty);
  ~RTextDlg() override;

  std::string text;
  bool allowAlignment;
  bool allowEmpty;

  platform::RichEdit* edit() { return edit_.get(); }
  FontComboBox* fonts() { return fonts_.get(); }
  ColorWindow* swatch() { return swatch_.get(); }
  // The toggle of a control id (bold ... right); null for another id.
  Toggle* toggle(int id);

  // Shows the selection's format and the alignment in the controls; enables OK.
  void UpdateControls();

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCommand(const platform::CommandEvent& event) override;
  void OnSize(int width, int height) override;

 private:
  void Layout();
  void OnColor();
  // The edit menu over the text at `screenPoint`.
  void ShowEditMenu(platform::Point screenPoint);

  bool fitInkTop_ = false;
  std::unique_ptr<platform::RichEdit> edit_;
  std::unique_ptr<FontComboBox> fonts_;
  std::unique_ptr<ColorWindow> swatch_;
  std::array<std::unique_ptr<Toggle>, 7> toggles_;
};

// The text tools' question at their click: unless the "PromptText" option (the program
// folder's options file, default 1) is 0, the editor opens on the text row `textRow` of
// `object` (its hex form), alignment shown and an empty text refused, and OK writes the edited
// text back into the row. False when the editor was closed otherwise; true without the
// question. Modal; UI thread.
bool EditPlacedText(Object& object, int32_t textRow);

}  // namespace caldrix

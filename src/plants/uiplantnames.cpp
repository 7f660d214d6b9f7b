/*
 * Shows the first two lines of a names value and lets a button open a dialog that edits them. The
 * window's own text holds the whole value, and the two labels are only a view of it that SetText
 * refreshes. A press of the button goes through OnCommand to OnEdit, which splits the stored text,
 * runs the dialog and gives a changed result to SetText, which reports it to the owner.
 */
#include "plants/uiplantnames.h"

#include <algorithm>
#include <vector>

#include "foundation/log.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "objects/prop.h"
#include "panels/propdlg.h"
#include "plants/plantdialogs.h"
#include "platform/canvas.h"
#include "ui/button.h"
#include "ui/static.h"
#include "ui/uitheme.h"

namespace caldrix {

namespace {

constexpr uint32_t kEditText = 10169;

}  // namespace

UIPlantNames::UIPlantNames(UIControl* owner, int32_t propId, const std::string& value)
    : WndControl(propId, owner, kType) {
  if (!Create(owner ? owner->GetWnd() : nullptr, {}, 0, propId))
    ReportFatalError("Error creating UIPlantNames group window");
  edit_ = std::make_unique<Button>();
  edit_->Create(this, {}, kEditId, GetResString(kEditText));
  first_ = std::make_unique<Static>();
  first_->Create(this, {}, 0, "", Static::kEndEllipsis);
  second_ = std::make_unique<Static>();
  second_->Create(this, {}, 0, "", Static::kEndEllipsis);
  // SetText writes to both labels, so it must come after they are made. Without `notify`, building
  // the control reports no change.
  SetText(value, true, false);
  Show(true);
}

UIPlantNames::~UIPlantNames() {
  // The children go first, while their parent window still exists.
  second_.reset();
  first_.reset();
  edit_.reset();
  Destroy();
}

void UIPlantNames::SetText(const std::string& text, bool final, bool notify) {
  std::vector<std::string> parts;
  SplitString(text, parts, '\n');
  // The value "Rose\nRosa\nA\nB" shows Rose over Rosa; a value of one line leaves the second label
  // blank.
  first_->SetText(parts.size() > 0 ? parts[0] : std::string());
  second_->SetText(parts.size() > 1 ? parts[1] : std::string());
  // The qualified names are needed because this class's three-argument SetText hides the window's
  // own.
  if (platform::Wnd::Text() != text) platform::Wnd::SetText(text);
  if (notify && owner && !text.empty()) owner->ReportValue(propId, text, final);
}

bool UIPlantNames::OnEdit() {
  std::string names[4];
  if (!PlantNamesDlg::SplitNames(GetText(), names)) return false;
  PlantNamesDlg dialog(names[0], names[1], names[2], names[3]);
  if (dialog.DoModal() != platform::kIdOk) return false;
  // The library's names stay as they were; the dialog edits the user's two.
  const std::string value = dialog.JoinNames();
  // Closing the dialog with OK but no edit reports nothing to the owner.
  if (value == GetText()) return false;
  SetText(value, true, true);
  return true;
}

void UIPlantNames::Enable(bool enable) {
  platform::Wnd::Enable(enable);
  first_->Enable(enable);
  second_->Enable(enable);
}

UILayout UIPlantNames::CalcSize(int width) {
  const int line = UnitsY(12, 8);
  return {{0, 0}, {width, line + std::max(line, UIButtonHeight()) + 6}};
}

void UIPlantNames::OnSize(int width, int height) {
  // An empty size is passed over; the constructor creates the window with an empty rectangle
  // before the button and labels exist.
  if (width <= 0 || height <= 0) return;
  const int line = UnitsY(12, 8);
  const int buttonHeight = UIButtonHeight();
  const int buttonX = width - UnitsX(3, 4) - UnitsX(18, 4);
  edit_->Move(platform::Rect::FromSize(buttonX, 3, UnitsX(18, 4), buttonHeight));
  first_->Move(platform::Rect::FromSize(6, 3, buttonX - 6, line - 3));
  // The second label starts below the taller of text line and button, so it can use nearly the
  // full width. With a line of 20 and a button of 24 it runs from 27 to 47, inside the 50 that
  // CalcSize asks for.
  second_->Move(platform::Rect::FromSize(6, std::max(line, buttonHeight) + 3, width - 9, line));
}

void UIPlantNames::OnPaint(platform::Canvas& canvas) {
  const ThemeColors& theme = GetThemeColors();
  canvas.FillRect(ClientRect(), ThemeColor(theme.BackColor));
  canvas.FrameRect(ClientRect(), ThemeColor(theme.DivLineColor));
}

void UIPlantNames::OnCommand(const platform::CommandEvent& event) {
  if (event.id == kEditId) {
    OnEdit();
    return;
  }
  platform::Wnd::OnCommand(event);
}

void AttachPlantNamesControl() {
  SetPropControlMaker(UIPlantNames::kType, [](const Prop& prop, UIControl* owner) -> UIControl* {
    return new UIPlantNames(owner, prop.id, prop.value);
  });
}

}  // namespace caldrix

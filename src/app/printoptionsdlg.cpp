/*
 * Keeps the choices of a print set-up as working values and shows their effect on the paper at
 * once. DoDataExchange moves them between controls and members and ends in UpdateLayout, which
 * takes the current page, lets the derived dialog fill in the preview and then shows the sheet
 * count. Orientation and black and white go into the settings as soon as they are clicked, because
 * later steps read them back from there; crop marks and quality wait for StoreShared. OnCancel
 * returns to the orientation found when the dialog was made.
 */
#include "app/printoptionsdlg.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "app/printerdriver.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "foundation/text/unitformat.h"
#include "panels/settingspage.h"
#include "persist/checkprinter.h"
#include "persist/settings.h"
#include "platform/editbox.h"
#include "platform/printer.h"
#include "ui/combobox.h"
#include "ui/radiobutton.h"
#include "ui/uihost.h"

namespace caldrix {

namespace {

constexpr uint32_t kStrQualities = 31973;  // the three qualities, comma-separated
constexpr uint32_t kStrPdfPaper = 31974;
// A paper of the printer's list names the page when both sides are this close (inches).
constexpr float kPaperMatch = 0.1f;

}  // namespace

// The orientation is recorded here, before a click can turn the printer, because OnCancel goes
// back to it.
PrintOptionsDlg::PrintOptionsDlg(int templateId, int helpTopic, Settings& settings,
                                 PrinterDriver& printer)
    : BaseDialog(templateId, helpTopic), settings_(settings), printer_(printer) {
  blackAndWhite = settings.PrintBW;
  // Without a printer the pages go into a PDF document turned as the design says.
  printerPortraitAtOpen_ =
      printer.Access() ? IsPortraitPrinter(printer) : settings.Orientation == 1;
}

int PrintOptionsDlg::SheetCount() const {
  const PageLayout sheets = layout_.Layout();
  return sheets.across * sheets.down;
}

bool PrintOptionsDlg::OnInitDialog() {
  // The settings count the other way round: Orientation is 1 for portrait and 0 for landscape.
  orientation = printerPortraitAtOpen_ ? 0 : 1;
  cropMarks = settings_.PrintCropMarks;
  quality = std::clamp(settings_.PrintQuality, 0, 2);
  layout_.CreateFromPlaceholder(*this, kPreviewId);
  if (auto* combo = Item<ComboBox>(kQualityId)) {
    std::vector<std::string> qualities;
    SplitString(GetResString(kStrQualities), qualities, ',');
    combo->SetItems(qualities, quality);
  }
  UpdatePaperName();
  return BaseDialog::OnInitDialog();
}

void PrintOptionsDlg::DoDataExchange(bool save) {
  // The derived dialog goes first, because UpdateLayout at the end asks it for GridChosen and
  // SetUpLayout.
  ExchangeOwnData(save);
  if (auto* radio = Item<RadioButton>(kPortraitId)) {
    if (save)
      orientation = radio->SelectedIndex();
    else
      radio->SelectIndex(orientation);
  }
  for (auto [id, value] : {std::pair{kAcrossId, &across}, std::pair{kDownId, &down}}) {
    std::string text = std::to_string(*value);
    ExchangeTextItem(*this, save, id, text);
    // The clamp works on 64 bits before narrowing, so a very large number ends at 10 instead of
    // wrapping. The field keeps its text here; CommitSheets rewrites it.
    if (save) *value = static_cast<int>(std::clamp<int64_t>(ParseCInteger(text), 1, kMaxSheets));
  }
  ExchangeCheckItem(*this, save, kBlackAndWhiteId, blackAndWhite);
  ExchangeCheckItem(*this, save, kCropMarksId, cropMarks);
  if (auto* combo = Item<ComboBox>(kQualityId)) {
    if (save)
      quality = std::clamp(combo->CurSel(), 0, 2);
    else
      combo->SetCurSel(quality);
  }
  UpdateLayout();
}

void PrintOptionsDlg::UpdateLayout() {
  for (int id : {kAcrossId, kDownId})
    if (platform::Wnd* item = ItemWnd(id)) item->Enable(GridChosen());
  // SheetCount works from layout_, so the page and the derived dialog's values must be in place
  // before the count is written.
  layout_.page = CurrentPrintPage(settings_);
  SetUpLayout(layout_);
  if (layout_.IsWindow()) layout_.Invalidate();
  if (platform::Wnd* count = ItemWnd(kSheetCountId)) count->SetText(std::to_string(SheetCount()));
}

void PrintOptionsDlg::UpdatePaperName() {
  const std::optional<platform::PrinterPage> page = platform::DefaultPrinterPage();
  if (!page || !printer_.Access()) {
    paperName_ = GetResString(kStrPdfPaper);
  } else {
    // The whole sheet: the printable part and the margins around it.
    const float width = static_cast<float>(page->width) / std::max(page->dotsPerInchX, 1) +
                        page->marginLeft + page->marginRight;
    // With 3150 dots at 300 to the inch and margins of 0.25 at top and bottom, the height is 10.5
    // + 0.5 = 11 inches. Taking at least 1 dot to the inch avoids a division by zero.
    const float height = static_cast<float>(page->height) / std::max(page->dotsPerInchY, 1) +
                         page->marginTop + page->marginBottom;
    std::vector<PaperSize> papers;
    ListPrinterPaperSizes(papers, printer_);
    // The first paper within the tolerance on both sides wins; a page that matches none is named
    // by its measured size.
    const auto match = std::find_if(papers.begin(), papers.end(), [&](const PaperSize& paper) {
      return std::fabs(paper.width - width) < kPaperMatch &&
             std::fabs(paper.height - height) < kPaperMatch;
    });
    paperName_ =
        match != papers.end()
            ? match->name
            : FillTextPlaceholders("%s x %s", {FormatUnitValue(kUnitSmallLength, width, 3),
                                               FormatUnitValue(kUnitSmallLength, height, 3)});
  }
  if (platform::Wnd* name = ItemWnd(kPaperNameId)) name->SetText(paperName_);
}

void PrintOptionsDlg::OnOrientation() {
  UpdateData(true);
  // The settings and the printer must have the new orientation before UpdateLayout asks for the
  // current page again.
  settings_.Orientation = orientation == 0 ? 1 : 0;
  SetPrinterOrientation(settings_.Orientation, printer_);
  UpdateLayout();
}

void PrintOptionsDlg::OnBlackAndWhite() {
  UpdateData(true);
  // OnPrinter reloads this value from the settings, so a tick not stored here would be lost there.
  settings_.PrintBW = blackAndWhite;
  UpdateLayout();
}

void PrintOptionsDlg::OnPrinter() {
  if (!printer_.Access()) {
    CheckPrinter();
    return;
  }
  printer_.ShowSetupDialog();
  // The user may have turned the page in the printer's dialog, so its orientation replaces the
  // working one before the controls are refilled.
  orientation = IsPortraitPrinter(printer_) ? 0 : 1;
  blackAndWhite = settings_.PrintBW;
  UpdateData(false);
  UpdatePaperName();
}

void PrintOptionsDlg::CommitSheets(int id) {
  std::string text;
  ExchangeTextItem(*this, true, id, text);
  const int64_t typed = ParseCInteger(text);
  // Numbers out of range are shown as the nearest limit: 0 becomes 1 and 12 becomes 10. UpdateData
  // then reads the corrected text.
  std::string shown = std::to_string(typed < 2 ? 1 : typed > 9 ? kMaxSheets : typed);
  if (shown != text) ExchangeTextItem(*this, false, id, shown);
  UpdateData(true);
}

void PrintOptionsDlg::OnCommand(const platform::CommandEvent& event) {
  if (OnOwnCommand(event)) return;
  // The number is corrected only when the focus leaves the field, so a half-typed one is left
  // alone.
  if (event.code == platform::EditBox::kKillFocus && (event.id == kAcrossId || event.id == kDownId))
    return CommitSheets(event.id);
  if (event.code == 0) {
    switch (event.id) {
      case kPortraitId:
      case kLandscapeId:
        return OnOrientation();
      case kBlackAndWhiteId:
        return OnBlackAndWhite();
      case kOneSheetId:
      case kGridId:
        UpdateData(true);
        return;
      case kPrinterId:
        return OnPrinter();
      default:
        break;
    }
  }
  BaseDialog::OnCommand(event);
}

void PrintOptionsDlg::StoreShared() {
  // Written again even after OnOrientation, because a turn made in the printer's dialog has
  // reached only the working value.
  settings_.Orientation = orientation == 0 ? 1 : 0;
  SetPrinterOrientation(settings_.Orientation, printer_);
  settings_.PrintBW = blackAndWhite;
  settings_.PrintCropMarks = cropMarks;
  settings_.PrintQuality = quality;
}

void PrintOptionsDlg::OnCancel() {
  // OnOrientation has already changed the settings and the printer, so leaving without OK has to
  // turn both back.
  settings_.Orientation = printerPortraitAtOpen_ ? 1 : 0;
  SetPrinterOrientation(settings_.Orientation, printer_);
  BaseDialog::OnCancel();
}

}  // namespace caldrix

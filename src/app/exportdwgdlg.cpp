/*
 * Runs the options dialog of the drawing export, from the file question to the stored settings.
 * The constructor copies the settings into public members, DoDataExchange moves those members to
 * and from the controls, and OnOK is the one place that writes them back, so leaving the dialog
 * another way changes no setting. RunExportDwg asks for the path first and then shows the dialog
 * with it.
 */
#include "app/exportdwgdlg.h"

#include <algorithm>

#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "panels/settingspage.h"
#include "persist/appservices.h"
#include "persist/filedialogs.h"
#include "persist/settings.h"
#include "platform/dialogids.h"
#include "platform/droplist.h"
#include "platform/editbox.h"
#include "ui/uihost.h"

namespace caldrix {

namespace {

constexpr uint32_t kPlantSymbolNames = 10777;  // "Kružnice,Obrys"
constexpr uint32_t kExportCancelled = 10781;   // "Export zrušen"

}  // namespace

ExportDwgDlg::ExportDwgDlg(Settings& settings, std::string name)
    : BaseDialog(kTemplateId, kHelpTopic),
      fileName(std::move(name)),
      plantSymbol(settings.DwgPlantSymbol),
      planView(settings.DwgPlanView),
      fadeText(std::to_string(settings.DwgPlanFade)),
      settings_(settings) {}

// Anything below 1 becomes 0 and anything above 100 becomes 100, so "-5" gives "0" and "250" gives
// "100". The text form lets the same function correct the edit box and the stored value.
std::string ExportDwgDlg::CorrectFade(const std::string& typed) {
  int value = LeadingInt(typed);
  if (value < 1) value = 0;
  return std::to_string(std::min(value, 100));
}

bool ExportDwgDlg::OnInitDialog() {
  if (auto* symbols = Item<platform::DropList>(kPlantSymbolId)) {
    std::vector<std::string> parts;
    SplitString(GetResString(kPlantSymbolNames), parts, ',');
    for (const std::string& part : parts) symbols->AddItem(TrimWhiteSpace(part));
  }
  // A cancelled question ends the dialog before the base class initialises, so neither
  // BaseDialog::OnInitDialog nor UpdateControls runs.
  if (fileName.empty() && !ShowSaveDwgDialog(fileName)) {
    EndDialog(platform::kIdCancel);
    return false;
  }
  const bool result = BaseDialog::OnInitDialog();
  UpdateControls();
  return result;
}

void ExportDwgDlg::DoDataExchange(bool save) {
  if (auto* symbols = Item<platform::DropList>(kPlantSymbolId)) {
    // A negative index from the list is stored as 0, the first symbol kind.
    if (save)
      plantSymbol = std::max(0, symbols->CurSel());
    else
      symbols->SetCurSel(plantSymbol);
  }
  ExchangeCheckItem(*this, save, kPlanViewId, planView);
  ExchangeTextItem(*this, save, kFadeId, fadeText);
  // The name goes only to the control; fileName itself changes through the file question.
  if (!save) {
    if (platform::Wnd* name = ItemWnd(kFileNameId)) name->SetText(fileName);
  }
}

void ExportDwgDlg::UpdateControls() {
  if (platform::Wnd* fade = ItemWnd(kFadeId)) fade->Enable(planView);
}

void ExportDwgDlg::OnCommand(const platform::CommandEvent& event) {
  if (CorrectItemOnKillFocus(*this, event, kFadeId,
                             [](const std::string& typed) { return CorrectFade(typed); }))
    return;
  if (event.code == 0) {
    switch (event.id) {
      case kPlanViewId:
        // The check box must be read into planView first, because UpdateControls enables the fade
        // box from that member.
        UpdateData(true);
        UpdateControls();
        return;
      case kChooseFileId: {
        // The dialog works on a copy, so a cancel leaves fileName as it was.
        std::string chosen = fileName;
        if (ShowSaveDwgDialog(chosen)) {
          fileName = chosen;
          if (platform::Wnd* name = ItemWnd(kFileNameId)) name->SetText(fileName);
        }
        return;
      }
      default:
        break;
    }
  }
  BaseDialog::OnCommand(event);
}

void ExportDwgDlg::OnOK() {
  BaseDialog::OnOK();
  // The text is corrected again here, so the number stored below stays within 0 to 100.
  fadeText = CorrectFade(fadeText);
  settings_.DwgPlantSymbol = plantSymbol;
  settings_.DwgPlanView = planView;
  settings_.DwgPlanFade = LeadingInt(fadeText);
}

bool RunExportDwg(Settings& settings, const std::string& designTitle) {
  std::string path = designTitle + ".dwg";
  if (!ShowSaveDwgDialog(path)) return false;
  ExportDwgDlg dialog(settings, path);
  if (dialog.DoModal() != platform::kIdOk) return false;
  ShowMessageById(kExportCancelled, MessageKind::kWarning);
  return true;
}

}  // namespace caldrix

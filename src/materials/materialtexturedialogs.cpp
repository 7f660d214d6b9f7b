/*
 * Runs three modal dialogs for the texture options and turns each outcome into an optional text. A
 * value comes back only when the dialog ends with OK; a null result means there is nothing to
 * apply.
 */
#include "materials/materialtexturedialogs.h"

#include "materials/brightnessdlg.h"
#include "materials/gradientdlg.h"
#include "materials/materialchooserdlg.h"
#include "platform/dialogids.h"

namespace caldrix {

std::optional<std::string> MaterialTextureDialogs::ChoosePicture(platform::Wnd* parent,
                                                                 const std::string& current,
                                                                 const std::string& folders,
                                                                 const std::string& /*title*/,
                                                                 int32_t /*contextId*/) {
  MaterialChooserDlg dialog(folders, current);
  // OK without a choice counts as a cancel, so a returned name is never empty.
  if (dialog.DoModal(parent) != platform::kIdOk || dialog.chosen().empty()) return std::nullopt;
  return dialog.chosen();
}

std::optional<std::string> MaterialTextureDialogs::EditBrightness(
    platform::Wnd* parent, const std::string& text,
    const std::function<void(const std::string&)>& live) {
  // The dialog takes `live` along with the text; the final text still comes from the return value,
  // on OK.
  BrightnessDlg dialog(text, live);
  if (dialog.DoModal(parent) != platform::kIdOk) return std::nullopt;
  return dialog.GetResultText();
}

std::optional<std::string> MaterialTextureDialogs::EditGradient(platform::Wnd* parent,
                                                                const std::string& text) {
  GradientDlg dialog(text);
  if (dialog.DoModal(parent) != platform::kIdOk) return std::nullopt;
  return dialog.GetResultText();
}

}  // namespace caldrix

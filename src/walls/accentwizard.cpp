#include "walls/accentwizard.h"

#include <utility>

#include "foundation/text/stringtable.h"
#include "objects/cmd.h"
#include "platform/dialogids.h"
#include "scene/commands/stylepastecmd.h"
#include "ui/wizarddialog.h"
#include "walls/accent.h"

namespace caldrix {

AccentStyle::AccentStyle() : StylePicker(kFolder, kTitleString, Accent::TypeId) {}

// Accents lie on whatever is under them, so the style's box comes down to the ground.
std::unique_ptr<Cmd> MakeAccentWizardCmd(Scene& scene, std::string_view path, float siteWidth,
                                         float siteLength) {
  return MakeStylePasteCmd(scene, path, {siteWidth / 2.0f, 0.0f, siteLength / 2.0f}, true,
                           static_cast<int32_t>(AccentWizard::kCaptionString));
}

bool AccentWizard::Run(const FinishFn& finish) {
  WizardDialog wizard(kHelpTopic);
  AccentWizPage1 welcome;
  AccentWizPage2 style;
  AccentWizPage3 closing(style, finish);
  for (WizardPage* page : {static_cast<WizardPage*>(&welcome), static_cast<WizardPage*>(&style),
                           static_cast<WizardPage*>(&closing)})
    wizard.AddPage(*page);
  return wizard.DoModal() == platform::kIdOk;
}

void AccentWizardPage::OnShowPage() {
  if (owner) owner->SetText(GetResString(AccentWizard::kCaptionString));
}

AccentWizPage2::AccentWizPage2() : AccentWizardPage(kTemplateId) {
  style_.SetItem(AccentStyle::kDefaultStyle);
}

bool AccentWizPage2::OnInitDialog() {
  if (!AccentWizardPage::OnInitDialog()) return false;
  style_.Create(*this, kPictureId);
  SaveData();
  return true;
}

void AccentWizPage2::OnCommand(const platform::CommandEvent& event) {
  if (style_.OnCommand(event)) return;
  AccentWizardPage::OnCommand(event);
}

// A style that cannot be read adds nothing and keeps the selection: the wizard goes back to
// the style page.
bool AccentWizPage3::OnFinish() {
  if (!finish_ || finish_(stylePage_.path())) return true;
  if (owner) owner->Back();
  return false;
}

}  // namespace caldrix

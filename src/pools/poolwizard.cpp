/*
 * Runs the three wizard pages and turns a chosen style file into a paste command. The path lives
 * in the style page; the closing page keeps a reference to that page and reads the path only at
 * Finish, so the last choice counts. Pages and dialog are locals of Run, so nothing may hold on to
 * them after it returns.
 */
#include "pools/poolwizard.h"

#include <optional>
#include <string>
#include <utility>

#include "foundation/text/stringtable.h"
#include "objects/cmd.h"
#include "panels/texturedialogs.h"
#include "persist/filekinds.h"
#include "platform/dialogids.h"
#include "pools/pool.h"
#include "scene/commands/stylepastecmd.h"
#include "ui/wizarddialog.h"

namespace caldrix {

// The objects keep their heights: pools, walls and decking take theirs from the ground anyway.
std::unique_ptr<Cmd> MakePoolWizardCmd(Scene& scene, std::string_view path, float siteWidth,
                                       float siteLength) {
  // The paste point is the middle of the site: 1200 by 600 inches gives (600, 0, 300).
  return MakeStylePasteCmd(scene, path, {siteWidth / 2.0f, 0.0f, siteLength / 2.0f}, false,
                           static_cast<int32_t>(PoolWizard::kCaptionString));
}

bool PoolWizard::Run(const FinishFn& finish) {
  WizardDialog wizard(kHelpTopic);
  PoolWizPage1 welcome;
  PoolWizPage2 style;
  PoolWizPage3 closing(style, finish);
  for (WizardPage* page : {static_cast<WizardPage*>(&welcome), static_cast<WizardPage*>(&style),
                           static_cast<WizardPage*>(&closing)})
    wizard.AddPage(*page);
  return wizard.DoModal() == platform::kIdOk;
}

void PoolWizardPage::OnShowPage() {
  if (owner) owner->SetText(GetResString(PoolWizard::kCaptionString));
}

void PoolWizPage2::SetPath(std::string_view path) {
  path_ = path;
  // Before the page is created there is no thumbnail; the path is kept and OnInitDialog shows it.
  if (style_) style_->SetItem(path_);
}

bool PoolWizPage2::OnInitDialog() {
  if (!PoolWizardPage::OnInitDialog()) return false;
  style_ = std::make_unique<StyleWindow>();
  style_->CreateFromPlaceholder(*this, kPictureId);
  style_->SetItem(path_);
  return true;
}

void PoolWizPage2::OnCommand(const platform::CommandEvent& event) {
  // A click on the thumbnail is handled here and not passed to the base page.
  if (event.id == kPictureId && event.code == PreviewWindow::kClicked) {
    ChooseStyle();
    return;
  }
  PoolWizardPage::OnCommand(event);
}

void PoolWizPage2::ChooseStyle() {
  TextureDialogs* dialogs = GetTextureDialogs();
  if (!dialogs) return;
  const std::optional<std::string> chosen = dialogs->ChooseLibraryItem(
      this, {kFileKindStyle}, path_, std::string(PoolWizard::kStyleFolder),
      GetResString(PoolWizard::kStylesString), Pool::TypeId);
  if (chosen) SetPath(*chosen);
}

// A style that cannot be read adds nothing: the wizard goes back to the style page.
bool PoolWizPage3::OnFinish() {
  // With no callback set, Finish counts as accepted and the wizard may close.
  if (!finish_ || finish_(stylePage_.path())) return true;
  if (owner) owner->Back();
  return false;
}

}  // namespace caldrix

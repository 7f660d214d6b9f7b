/*
 * Gathers the bytes of one 3D design through three modal pages and adds the result to the scene
 * with a single command. The second page holds the bytes: creating or opening a design replaces
 * them, and the closing page reads them through a const reference when it finishes. While they are
 * empty, the second page offers no next page and the closing page refuses to finish.
 */
#include "photo/designwizard.h"

#include <memory>
#include <utility>
#include <vector>

#include "foundation/text/stringtable.h"
#include "persist/appservices.h"
#include "persist/filedialogs.h"
#include "persist/nativepath.h"
#include "photo/photodesign.h"
#include "photo/photodesigncommand.h"
#include "photo/photodesignedit.h"
#include "photo/photostrings.h"
#include "platform/dialogids.h"
#include "scene/commands/addobjectcmd.h"
#include "scene/scene.h"
#include "scene/scenehost.h"
#include "ui/wizarddialog.h"

namespace caldrix {

namespace {
constexpr uint32_t kDesignFileOpenErrorText = 6138;
}  // namespace

bool DesignWizard::Run(Scene& scene) {
  WizardDialog wizard(kHelpTopic);
  DesignWizPage1 welcome;
  DesignWizPage2 design;
  DesignWizPage3 closing(scene, design);
  // The closing page keeps a reference to the design page, so both stay locals of this function
  // and outlive the modal loop.
  for (WizardPage* page : {static_cast<WizardPage*>(&welcome), static_cast<WizardPage*>(&design),
                           static_cast<WizardPage*>(&closing)})
    wizard.AddPage(*page);
  return wizard.DoModal() == platform::kIdOk;
}

void DesignWizardPage::OnShowPage() {
  if (owner) owner->SetText(GetResString(DesignWizard::kCaptionString));
}

// ---- Design --------------------------------------------------------------------------------

void DesignWizPage2::OnShowPage() {
  DesignWizardPage::OnShowPage();
  // Coming back to this page with a design held shows the ready text, even where a file's path
  // stood before.
  ShowState(designBytes.empty() ? std::string() : GetResString(kDesignReadyText));
}

// Call this after designBytes has been changed, because Next is enabled from the bytes held now
// and not from the text.
void DesignWizPage2::ShowState(const std::string& text) {
  if (platform::Wnd* label = ItemWnd(kStateLabelId)) label->SetText(text);
  if (owner)
    if (platform::Wnd* next = owner->ItemWnd(WizardDialog::kNextId))
      next->Enable(!designBytes.empty());
}

bool DesignWizPage2::CreateDesign() {
  std::string bytes;
  // An editor that reports success but hands back no bytes counts as cancelled, and the design
  // held before is kept.
  if (!EditDesignBytes({}, true, bytes) || bytes.empty()) return false;
  designBytes = std::move(bytes);
  ShowState(GetResString(kDesignReadyText));
  return true;
}

bool DesignWizPage2::OpenDesignFile() {
  std::string path;
  if (!ShowOpenDesignDialog(path) || path.empty()) return false;
  std::string bytes;
  if (!ReadDesignBytes(path, bytes)) {
    ShowErrorById(kDesignFileOpenErrorText, NativeDisplayPath(path));
    return false;
  }
  // A file that holds no design at all (another kind of file) is not taken: what the wizard
  // held, and the photo design, stay as they were.
  if (!bytes.empty() && PhotoDesign::CheckBytes(bytes) == PhotoDesign::BytesState::kUnreadable) {
    ShowErrorById(kEmbeddedDesignUnreadableText);
    return false;
  }
  designBytes = std::move(bytes);
  ShowState(NativeDisplayPath(path));
  return true;
}

int DesignWizPage2::GetNextPage() { return designBytes.empty() ? -1 : DesignWizPage3::kTemplateId; }

void DesignWizPage2::OnCommand(const platform::CommandEvent& event) {
  if (event.id == kCreateId) {
    CreateDesign();
    return;
  }
  if (event.id == kOpenId) {
    OpenDesignFile();
    return;
  }
  DesignWizardPage::OnCommand(event);
}

// ---- Closing -------------------------------------------------------------------------------

bool DesignWizPage3::OnFinish() {
  if (designPage_.designBytes.empty()) return false;
  // Damage is no reason to stop: the user is warned and the design is still placed, unless no
  // object can be made from its bytes.
  if (!PhotoDesign::BytesReadWhole(designPage_.designBytes))
    ShowMessageById(kEmbeddedDesignDamagedText, MessageKind::kWarning);
  PhotoDesign* design = MakePhotoDesign(designPage_.designBytes);
  if (!design) return false;
  std::vector<Object*> selection;
  // Read before the command runs, so the command receives the selection as it was without the new
  // design.
  scene_.GetSelectedObjects(selection, false);
  scene_.Host().ExecuteCommand(
      std::make_unique<AddObjectCmd>(scene_, selection, design, DesignWizard::kCommandId));
  return true;
}

}  // namespace caldrix

/*
 * Runs the pages that turn the design's selected objects into one model file. The pages are locals
 * of Run, live as long as the modal dialog and read one another's choices: the kind decides the
 * target folder, the route through the attach page and the closing text. Finish needs a target
 * name, saves through FinishModelFromSelection and then, for a house detail, writes how it
 * attaches.
 */
#include "accessories/modelcreationwizard.h"

#include <string>
#include <vector>

#include "accessories/buildingdetailwizpage.h"
#include "foundation/text/stringtable.h"
#include "models/model.h"
#include "objects/typeids.h"
#include "panels/settingspage.h"
#include "persist/appservices.h"
#include "persist/installation.h"
#include "platform/text.h"
#include "ui/objectcombobox.h"
#include "ui/wizarddialog.h"

namespace caldrix {
bool ModelCreationWizard::Run(const ModelWizardHost& host) {
  WizardDialog wizard(kHelpTopic);
  ModelCreationWizPage1 welcome;
  ModelCreationWizPage2 kind(host);
  BuildingDetailWizPage attach(kCaptionString);
  ModelCreationWizPage3 target(kind);
  ModelCreationWizPage4 closing(kind, target, host);
  closing.detailPage = &attach;
  // The order counts: where the kind or target page answers 0 for its neighbour, the wizard moves
  // along this list, and the attach page must lie between those two.
  for (WizardPage* page : {static_cast<WizardPage*>(&welcome), static_cast<WizardPage*>(&kind),
                           static_cast<WizardPage*>(&attach), static_cast<WizardPage*>(&target),
                           static_cast<WizardPage*>(&closing)})
    wizard.AddPage(*page);
  return wizard.DoModal() == platform::kIdOk;
}

// ---- Kind ----------------------------------------------------------------------------------

ModelCreationWizPage2::ModelCreationWizPage2(const ModelWizardHost& host)
    : ModelWizardPage(kTemplateId, ModelCreationWizard::kCaptionString), host_(host) {}
ModelCreationWizPage2::~ModelCreationWizPage2() = default;

bool ModelCreationWizPage2::OnInitDialog() {
  if (!ModelWizardPage::OnInitDialog()) return false;
  combo_ = MakeKindCombo(kKindId);
  // The kind chosen last time; none when that was no choice either.
  const int remembered = ModelWizardSetting("ModelCrWizardType", -1);
  combo_->SetCurSel(remembered >= 0 && remembered <= kModelKindBuildingDetail ? remembered : -1);
  return true;
}

// The index in the list serves as the kind's number. Before the combo box exists kind_ keeps its
// value, kNoKindYet at first, which differs from -1 for an open page with nothing chosen.
int ModelCreationWizPage2::TakeKind() {
  if (combo_) {
    const int chosen = combo_->CurSel();
    kind_ = chosen >= 0 && chosen <= kModelKindBuildingDetail ? chosen : -1;
  }
  return kind_;
}

void ModelCreationWizPage2::OnLeavePage() {
  TakeKind();
  WriteModelWizardSetting("ModelCrWizardType", kind_);
}

int ModelCreationWizPage2::GetNextPage() {
  // Taken here as well as in OnLeavePage, because the page returned below depends on the present
  // choice.
  TakeKind();
  if (host_.scene) {
    std::vector<Model*> models;
    CollectSelectedModels(*host_.scene, models);
    const int triangles = CountModelTriangles(models);
    const int limit = MaxCustomModelTriangles();
    // A selection with exactly the limit's number of triangles still passes.
    if (triangles > limit) {
      ShowMessageText(MessageKind::kWarning,
                      FormatWizardText(ModelCreationWizard::kTooComplexString,
                                       {std::to_string(triangles), std::to_string(limit)}));
      CancelWizard();
      return -1;
    }
  }
  // Only a house detail is asked how it attaches.
  return kind_ == kModelKindBuildingDetail ? 0 : ModelCreationWizPage3::kTemplateId;
}

// ---- Target file ---------------------------------------------------------------------------

void ModelCreationWizPage3::OnShowPage() {
  ModelWizardPage::OnShowPage();
  // Set on every show, since the user may have gone back and picked another kind, which has
  // another folder.
  SetFolder(GetCustomModelFolder(kindPage_.kind()));
  Refresh();
}

int ModelCreationWizPage3::GetBackPage() {
  // A name kept here would still point into the folder of the kind chosen before.
  target_.clear();
  Refresh();
  return kindPage_.kind() == kModelKindBuildingDetail ? 0 : ModelCreationWizPage2::kTemplateId;
}

// ---- Closing -------------------------------------------------------------------------------

ModelCreationWizPage4::ModelCreationWizPage4(const ModelCreationWizPage2& kindPage,
                                             const ModelCreationWizPage3& targetPage,
                                             const ModelWizardHost& host)
    : ModelWizardPage(kTemplateId, ModelCreationWizard::kCaptionString),
      kindPage_(kindPage),
      targetPage_(targetPage),
      host_(host),
      deleteSelected_(ModelWizardSetting("ModelWizardDeleteOld", 0) != 0) {}

void ModelCreationWizPage4::DoDataExchange(bool save) {
  ExchangeCheckItem(*this, save, kDeleteSelectedId, deleteSelected_);
}

void ModelCreationWizPage4::OnShowPage() {
  ModelWizardPage::OnShowPage();
  const std::string name = platform::ToLowerCase(GetModelKindName(kindPage_.kind()));
  if (platform::Wnd* message = ItemWnd(kMessageId))
    message->SetText(FormatWizardText(kFinalMessageString, {name, name}));
}

void ModelCreationWizPage4::OnLeavePage() { UpdateData(true); }

bool ModelCreationWizPage4::OnFinish() {
  if (targetPage_.target().empty()) return false;
  // Reads the check box before the save, which needs its present state.
  UpdateData(true);
  if (!FinishModelFromSelection(kindPage_.kind(), targetPage_.target(), deleteSelected_, host_)) return false;
  // Written only after the model has been saved; a failed save returns above.
  if (kindPage_.kind() == kModelKindBuildingDetail && detailPage)
    WriteDetailModelInfo(targetPage_.target(), detailPage->attach());
  return true;
}

}  // namespace caldrix

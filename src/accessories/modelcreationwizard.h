#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "accessories/modelwizard.h"
#include "accessories/modelwizardfinish.h"

namespace caldrix {

class BuildingDetailWizPage;

class ObjectComboBox;

// The model creation wizard: the objects selected in the design become one new model file of
// the user's library. The user picks the kind of the new model and names its file inside the
// kind's custom folder; Finish joins the selected objects' models, sets them down on the
// ground at the origin and saves them through FinishModelFromSelection, optionally deleting
// the selected objects. UI thread only.
class ModelCreationWizard {
 public:
  static constexpr int kCommandId = 1912;
  static constexpr int kHelpTopic = 214;
  static constexpr uint32_t kCaptionString = 6134;
  static constexpr uint32_t kTooComplexString = 8329;

  // Runs the wizard modally over the host's design; true after Finish.
  static bool Run(const ModelWizardHost& host);
};

class ModelCreationWizPage1 : public ModelWizardPage {
 public:
  static constexpr int kTemplateId = 4069;
  ModelCreationWizPage1() : ModelWizardPage(kTemplateId, ModelCreationWizard::kCaptionString) {}
};

// The kind page: a photo accessory, a photo light or a house detail, or none chosen (-1: a 3D
// accessory).
// "ModelCrWizardType" remembers the choice. Next refuses a selection of more triangles than
// the user's library takes: the wizard ends then.
class ModelCreationWizPage2 : public ModelWizardPage {
 public:
  static constexpr int kTemplateId = 4070;
  static constexpr int kKindId = 3323;
  static constexpr int kNoKindYet = -100;

  explicit ModelCreationWizPage2(const ModelWizardHost& host);
  ~ModelCreationWizPage2() override;

  int kind() const { return kind_; }
  ObjectComboBox* combo() const { return combo_.get(); }
  void OnLeavePage() override;
  int GetNextPage() override;

 protected:
  bool OnInitDialog() override;

 private:
  // The combo box's choice (-1 when none).
  int TakeKind();

  const ModelWizardHost& host_;
  std::unique_ptr<ObjectComboBox> combo_;
  int kind_ = kNoKindYet;
};

// The file page: no name until the user gives one; Back forgets it.
class ModelCreationWizPage3 : public ModelTargetPage {
 public:
  static constexpr int kTemplateId = 4071;
  explicit ModelCreationWizPage3(const ModelCreationWizPage2& kindPage)
      : ModelTargetPage(kTemplateId, ModelCreationWizard::kCaptionString), kindPage_(kindPage) {}

  void OnShowPage() override;
  int GetBackPage() override;

 private:
  const ModelCreationWizPage2& kindPage_;
};

// The closing page: whether the selected objects go, and Finish.
class ModelCreationWizPage4 : public ModelWizardPage {
 public:
  static constexpr int kTemplateId = 4073;
  static constexpr int kMessageId = 3150;
  static constexpr int kDeleteSelectedId = 3383;
  static constexpr uint32_t kFinalMessageString = 6153;

  ModelCreationWizPage4(const ModelCreationWizPage2& kindPage,
                        const ModelCreationWizPage3& targetPage, const ModelWizardHost& host);

  bool deleteSelected() const { return deleteSelected_; }
  void OnShowPage() override;
  void OnLeavePage() override;
  int GetNextPage() override { return -1; }
  bool OnFinish() override;

  // The attach page of the same wizard (set by the wizard).
  const BuildingDetailWizPage* detailPage = nullptr;

 protected:
  void DoDataExchange(bool save) override;

 private:
  const ModelCreationWizPage2& kindPage_;
  const ModelCreationWizPage3& targetPage_;
  const ModelWizardHost& host_;
  bool deleteSelected_ = false;
};

}  // namespace caldrix

#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "accessories/modelwizardfinish.h"
#include "models/modelimport.h"
#include "ui/wizardpage.h"

namespace caldrix {

class BuildingDetailWizPage;
class CameraWindow;
class Model;
class ObjectComboBox;

// The model import wizard: the kind of the new model, the model file to import (previewed,
// turned and sized), the name of the new model file in the kind's custom folder, and Finish,
// which saves it through FinishModelWizard. UI thread only.
class ModelWizard {
 public:
  static constexpr int kCommandId = 1909;
  static constexpr int kHelpTopic = 215;
  static constexpr uint32_t kCaptionString = 6133;

  // Runs the wizard modally; true after Finish.
  static bool Run(const ModelWizardHost& host);
};

// String `id` with each "%s" or "%d" replaced by the values in order.
std::string FormatWizardText(uint32_t id, std::initializer_list<std::string> values);

// Each page names its wizard in the caption when it shows.
class ModelWizardPage : public WizardPage {
 public:
  explicit ModelWizardPage(int templateId, uint32_t captionString = ModelWizard::kCaptionString)
      : WizardPage(templateId), captionString_(captionString) {}
  void OnShowPage() override;

 protected:
  // Ends the whole wizard as cancelled.
  void CancelWizard();
  // The list of the kinds a model can become (photo accessory, photo light, building detail,
  // each with its type id), made at item `id`; nothing chosen yet.
  std::unique_ptr<ObjectComboBox> MakeKindCombo(int id);

 private:
  uint32_t captionString_;
};

// The page that names the new model file: a file inside the kind's custom folder, chosen
// through the save dialog; Next only with a name.
class ModelTargetPage : public ModelWizardPage {
 public:
  static constexpr int kBrowseId = 3077;
  static constexpr int kLabelId = 3199;

  const std::string& target() const { return target_; }
  const std::string& folder() const { return folder_; }
  int GetNextPage() override { return target_.empty() ? -1 : 0; }
  // The save dialog until a file inside the folder is chosen (a file elsewhere is refused
  // while "EnforceModelWizDir" is set); giving up without a name asks whether to end the
  // wizard.
  void Browse();

 protected:
  using ModelWizardPage::ModelWizardPage;
  // The kind's folder, made when missing.
  void SetFolder(std::string folder);
  void Refresh();
  void OnCommand(const platform::CommandEvent& event) override;

  std::string target_;

 private:
  std::string folder_;
};

class ModelWizPage1 : public ModelWizardPage {
 public:
  static constexpr int kTemplateId = 4074;
  ModelWizPage1() : ModelWizardPage(kTemplateId) {}
};

// The kind page: a photo accessory or a photo light ("ModelWizardType" remembers it).
class ModelWizPage2 : public ModelWizardPage {
 public:
  static constexpr int kTemplateId = 4075;
  static constexpr int kKindId = 3323;
  ModelWizPage2();
  ~ModelWizPage2() override;
  int kind() const { return kind_; }
  void OnLeavePage() override;

 protected:
  bool OnInitDialog() override;

 private:
  std::unique_ptr<ObjectComboBox> combo_;
  int kind_ = 0;
};

// The model page: imports the chosen file and shows it in a live preview, with its size and
// turn as fields.
class ModelWizPage3 : public ModelWizardPage {
 public:
  static constexpr int kTemplateId = 4076;
  static constexpr int kWidthId = 3293;
  static constexpr int kHeightId = 3294;
  static constexpr int kDepthId = 3295;
  static constexpr int kUniformId = 3237;
  static constexpr int kRotXId = 3229;
  static constexpr int kRotYId = 3230;
  static constexpr int kRotZId = 3231;
  static constexpr int kBrowseId = 3077;
  static constexpr int kPreviewId = 3171;
  static constexpr int kLabelId = 3199;

  ModelWizPage3();
  ~ModelWizPage3() override;

  // Imports `source` into the page; false (the user told why) when no model came of it.
  bool LoadModel(const std::string& source);
  // The fields as the model's root transform.
  void ApplyTransform();

  Model* model() const { return model_; }
  bool converted() const { return converted_; }
  const std::string& sourcePath() const { return sourcePath_; }

  void OnShowPage() override;
  // A house detail goes on to the page that asks how it attaches; other kinds skip it.
  int GetNextPage() override;
  int GetBackPage() override;

  // The kind page of the same wizard (set by the wizard).
  const ModelWizPage2* kindPage = nullptr;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(bool save) override;
  void OnCommand(const platform::CommandEvent& event) override;

 private:
  // Asks for files until one imports or the user gives up (then the wizard ends).
  void AskForModel();
  bool BrowseOnce();
  void Refresh();
  std::string FieldText(int id) const;
  void SetFieldText(int id, const std::string& text);
  void SizeFieldLeft(int id);
  void RotationFieldLeft();
  void SetModel(Model* model);

  Model* model_ = nullptr;  // counted
  std::unique_ptr<CameraWindow> preview_;
  std::string sourcePath_;
  std::string rotX_, rotY_, rotZ_;
  std::string width_, height_, depth_;
  float nativeWidth_ = 1.0f, nativeHeight_ = 1.0f, nativeDepth_ = 1.0f;
  bool uniform_ = true;
  bool converted_ = false;
  bool asking_ = false;
};

// The target page: the new model file, inside the kind's custom folder; named after the
// imported file until the user chooses.
class ModelWizPage4 : public ModelTargetPage {
 public:
  static constexpr int kTemplateId = 4077;
  ModelWizPage4(const ModelWizPage2& kindPage, const ModelWizPage3& modelPage)
      : ModelTargetPage(kTemplateId), kindPage_(kindPage), modelPage_(modelPage) {}

  void OnShowPage() override;
  // Back over the attach page unless the model is a house detail.
  int GetBackPage() override;

 private:
  const ModelWizPage2& kindPage_;
  const ModelWizPage3& modelPage_;
};

// The closing page: Finish saves the model.
class ModelWizPage5 : public ModelWizardPage {
 public:
  static constexpr int kTemplateId = 4078;
  static constexpr int kMessageId = 3150;
  ModelWizPage5(const ModelWizPage2& kindPage, ModelWizPage3& modelPage,
                const ModelWizPage4& targetPage, const ModelWizardHost& host)
      : ModelWizardPage(kTemplateId),
        kindPage_(kindPage),
        modelPage_(modelPage),
        targetPage_(targetPage),
        host_(host) {}

  void OnShowPage() override;
  int GetNextPage() override { return -1; }

  // The attach page of the same wizard (set by the wizard).
  const BuildingDetailWizPage* detailPage = nullptr;
  bool OnFinish() override;

 private:
  const ModelWizPage2& kindPage_;
  ModelWizPage3& modelPage_;
  const ModelWizPage4& targetPage_;
  const ModelWizardHost& host_;
};

}  // namespace caldrix

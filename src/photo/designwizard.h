#pragma once

#include <cstdint>
#include <string>

#include "ui/wizardpage.h"

namespace caldrix {

class Scene;

// The 3D design wizard: a whole 3D design, made in the 3D design editor or taken from a saved
// design file, placed over the photograph as one undoable addition. UI thread only.
class DesignWizard {
 public:
  static constexpr int kCommandId = 8606;
  static constexpr int kHelpTopic = 2;
  static constexpr uint32_t kCaptionString = 8606;

  // Runs the wizard modally: true after Finish with the design placed (and selected), false
  // when it was cancelled (the design unchanged).
  static bool Run(Scene& scene);
};

// Each page names the wizard in the frame's caption when it shows.
class DesignWizardPage : public WizardPage {
 public:
  explicit DesignWizardPage(int templateId) : WizardPage(templateId) {}
  void OnShowPage() override;
};

class DesignWizPage1 : public DesignWizardPage {
 public:
  static constexpr int kTemplateId = 8598;
  DesignWizPage1() : DesignWizardPage(kTemplateId) {}
};

// The design: made in the editor (8601) or read from a saved file (8602); what is held is
// said in 8603. Next waits for a design.
class DesignWizPage2 : public DesignWizardPage {
 public:
  static constexpr int kTemplateId = 8599;
  static constexpr int kCreateId = 8601;
  static constexpr int kOpenId = 8602;
  static constexpr int kStateLabelId = 8603;

  DesignWizPage2() : DesignWizardPage(kTemplateId) {}

  void OnShowPage() override;
  int GetNextPage() override;
  // The editor with a new design; true when it saved one.
  bool CreateDesign();
  // A saved design file; true when one was read. One that cannot be read shows 6138.
  bool OpenDesignFile();

  // The design file's bytes; empty until a design is made or chosen.
  std::string designBytes;

 protected:
  void OnCommand(const platform::CommandEvent& event) override;

 private:
  void ShowState(const std::string& text);
};

// The closing page: Finish places the design.
class DesignWizPage3 : public DesignWizardPage {
 public:
  static constexpr int kTemplateId = 8600;
  DesignWizPage3(Scene& scene, const DesignWizPage2& designPage)
      : DesignWizardPage(kTemplateId), scene_(scene), designPage_(designPage) {}

  bool OnFinish() override;

 private:
  Scene& scene_;
  const DesignWizPage2& designPage_;
};

}  // namespace caldrix
